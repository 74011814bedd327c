#include "LinkLabel.h"

#include <QFontDatabase>
#include <QMouseEvent>

namespace {

// "宋体" 9 pt where the system has it, else a Chinese font of the same size.
QFont linkFont()
{
    const QStringList families = QFontDatabase::families();
    const char *const preferred[] = {"宋体", "SimSun", "AR PL UMing CN", "Noto Serif CJK SC"};
    QFont font;
    for (const char *name : preferred) {
        const QString family = QString::fromUtf8(name);
        if (families.contains(family)) {
            font.setFamilies({family});
            break;
        }
    }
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
