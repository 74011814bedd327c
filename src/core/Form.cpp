#include "Form.h"

#include "App.h"
#include "Twips.h"

#include <QCloseEvent>

Form::Form(App &app) : QWidget(nullptr), m_app(app)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

double Form::twipsPerPixel() const
{
    return m_app.env.twipsPerPixel();
}

int Form::px(double twips) const
{
    return Twips::toPixels(twips, twipsPerPixel());
}

QRect Form::pxRect(double left, double top, double width, double height) const
{
    return {px(left), px(top), px(width), px(height)};
}

double Form::readBack(const Remembered &r, int pixels) const
{
    if (r.valid && r.pixels == pixels)
        return r.twips;
    return Twips::fromPixels(pixels, twipsPerPixel());
}

double Form::Left() const
{
    return readBack(m_left, frameGeometry().x());
}

double Form::Top() const
{
    return readBack(m_top, frameGeometry().y());
}

double Form::Width() const
{
    return readBack(m_width, frameGeometry().width());
}

double Form::Height() const
{
    return readBack(m_height, frameGeometry().height());
}

void Form::setLeft(double twips)
{
    // For a top-level window, move() places the outer frame.
    move(px(twips), pos().y());
    m_left = {twips, frameGeometry().x(), true};
}

void Form::setTop(double twips)
{
    move(pos().x(), px(twips));
    m_top = {twips, frameGeometry().y(), true};
}

void Form::setWidth(double twips)
{
    m_pendingWidth = frameKnown() ? -1 : twips;
    const int frameExtra = frameGeometry().width() - width();
    resize(qMax(0, px(twips) - frameExtra), height());
    m_width = {twips, frameGeometry().width(), true};
}

void Form::setHeight(double twips)
{
    m_pendingHeight = frameKnown() ? -1 : twips;
    const int frameExtra = frameGeometry().height() - height();
    resize(width(), qMax(0, px(twips) - frameExtra));
    m_height = {twips, frameGeometry().height(), true};
}

void Form::placedAtCorner(std::int16_t corner, QSizeF screen)
{
    m_pendingCorner = frameKnown() ? -1 : corner;
    m_pendingScreen = screen;
}

bool Form::event(QEvent *event)
{
    // The type is read first: handling QEvent::DeferredDelete deletes the
    // window, and nothing of it may be touched after that.
    const QEvent::Type type = event->type();
    const bool handled = QWidget::event(event);
    if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize)
        return handled;
    // The frame shows up in the geometry once the window manager has put
    // it around the window: at once on some platforms, a little after the
    // window appears on others.
    if (!m_frameKnown && isVisible() && frameGeometry().size() != geometry().size())
        frameArrived();
    return handled;
}

void Form::frameArrived()
{
    m_frameKnown = true;
    if (m_pendingWidth >= 0)
        setWidth(m_pendingWidth);
    if (m_pendingHeight >= 0)
        setHeight(m_pendingHeight);
    if (m_pendingCorner >= 0)
        PlaceAtCorner(1, m_pendingCorner, *this, m_pendingScreen);
    m_pendingWidth = m_pendingHeight = -1;
    m_pendingCorner = -1;
}

void Form::discardSilently()
{
    m_runUnload = false;
    close();
}

void Form::closeEvent(QCloseEvent *event)
{
    if (m_runUnload)
        Form_Unload();
    event->accept();
    emit discarded();
}
