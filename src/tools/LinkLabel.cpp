#include "LinkLabel.h"

#include <QMouseEvent>

namespace {

// "宋体" 9 pt where the system has it, else a Chinese font of the same
// size. The families are tried in order when text is drawn.
QFont linkFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"),
                      QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC")});
    font.setPointSize(9);
    font.setWeight(QFont::Normal);
    font.setUnderline(true);
    return font;
}

} // namespace

LinkLabel::LinkLabel(QWidget *parent) : QLabel(parent) {}

void LinkLabel::setLinkLook()
{
    setFont(linkFont());
    QPalette blue = palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(blue);
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
