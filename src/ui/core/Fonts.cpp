/*
 * Builds the interface font: the given point size, normal weight, and a list of families tried in
 * order.
 */
#include "core/Fonts.h"

#include <QStringList>

QFont songFont(int pointSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"),
                      QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPointSize(pointSize);
    font.setWeight(QFont::Normal);
    return font;
}
