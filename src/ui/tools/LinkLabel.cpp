/*
 * A QLabel that emits clicked() on a left-button release inside itself; setLinkLook gives it the
 * song font underlined, blue text and handCursor().
 */
#include "tools/LinkLabel.h"

#include "core/Fonts.h"
#include "tools/HandCursor.h"

#include <QMouseEvent>


LinkLabel::LinkLabel(QWidget *parent) : QLabel(parent) {}

void LinkLabel::setLinkLook()
{
    QFont font = songFont();
    font.setUnderline(true);
    setFont(font);
    QPalette blue = palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(blue);
    setCursor(handCursor());
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // Pressing on the label and releasing outside it emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
