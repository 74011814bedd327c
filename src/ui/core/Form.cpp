#include "core/Form.h"

#include "core/App.h"
#include "core/Twips.h"

#include <QCloseEvent>
#include <QWindow>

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

QRect Form::pxRect(const QRectF &twips) const
{
    return pxRect(twips.left(), twips.top(), twips.width(), twips.height());
}

Form::Remembered Form::remembered(double twips, int pixels) const
{
    // A side that did not become the pixels asked for (the system held the
    // window to another size) reads back as the size it has.
    return {twips, pixels, pixels == px(twips)};
}

double Form::readBack(const Remembered &r, int pixels) const
{
    if (r.valid && r.pixels == pixels)
        return r.twips;
    return Twips::fromPixels(pixels, twipsPerPixel());
}

QMargins Form::frame() const
{
    // Read from the platform window: QWidget::frameGeometry() keeps the
    // frame it saw at the window's last move or resize, which can be from
    // before the window manager framed the window.
    const QWindow *window = windowHandle();
    return window ? window->frameMargins() : QMargins();
}

QSize Form::givenSize() const
{
    // While the window is shown the platform window holds the size the
    // system gave it: on Windows the system answers a resize at once, and
    // may give another size than the one asked for (it keeps a window
    // within about the screen's size), while the widget hears of that
    // answer only later. A hidden window's platform window is told its size
    // only when it is shown, so until then the widget's own size holds.
    const QWindow *window = windowHandle();
    if (window && window->handle() && isVisible() && !testAttribute(Qt::WA_OutsideWSRange))
        return window->geometry().size();
    return size();
}

QRect Form::outerGeometry() const
{
    return QRect(geometry().topLeft(), givenSize()).marginsAdded(frame());
}

void Form::moveOuter(QPoint topLeft)
{
    if (frameKnown()) {
        const QMargins margins = frame();
        setGeometry(QRect(topLeft + QPoint(margins.left(), margins.top()), givenSize()));
    } else {
        // Before the window exists Qt asks the window manager to put the
        // frame there; afterwards, until the frame is known, it puts the
        // window's inside there, and the place is set again later.
        move(topLeft);
    }
}

double Form::Left() const
{
    return readBack(m_left, outerGeometry().x());
}

double Form::Top() const
{
    return readBack(m_top, outerGeometry().y());
}

double Form::Width() const
{
    return readBack(m_width, outerGeometry().width());
}

double Form::Height() const
{
    return readBack(m_height, outerGeometry().height());
}

void Form::setLeft(double twips)
{
    if (!frameKnown()) {
        m_wanted.left = twips;
        m_wanted.placement = nullptr;
    }
    moveOuter(QPoint(px(twips), outerGeometry().y()));
    m_left = {twips, outerGeometry().x(), true};
}

void Form::setTop(double twips)
{
    if (!frameKnown()) {
        m_wanted.top = twips;
        m_wanted.placement = nullptr;
    }
    moveOuter(QPoint(outerGeometry().x(), px(twips)));
    m_top = {twips, outerGeometry().y(), true};
}

void Form::setWidth(double twips)
{
    if (!frameKnown())
        m_wanted.width = twips;
    const QMargins margins = frame();
    resize(qMax(0, px(twips) - margins.left() - margins.right()), givenSize().height());
    m_width = remembered(twips, outerGeometry().width());
}

void Form::setHeight(double twips)
{
    if (!frameKnown())
        m_wanted.height = twips;
    const QMargins margins = frame();
    resize(givenSize().width(), qMax(0, px(twips) - margins.top() - margins.bottom()));
    m_height = remembered(twips, outerGeometry().height());
}

void Form::placeByOuterSize(std::function<void()> place)
{
    place();
    if (!frameKnown())
        m_wanted.placement = std::move(place);
}

void Form::placedAtCorner(std::int16_t corner, QSizeF screen)
{
    if (!frameKnown())
        m_wanted.placement = [this, corner, screen] { PlaceAtCorner(1, corner, *this, screen); };
}

bool Form::event(QEvent *event)
{
    // The type is read first: handling QEvent::DeferredDelete deletes the
    // window, and nothing of it may be touched after that.
    const QEvent::Type type = event->type();
    const bool handled = QWidget::event(event);
    if (type != QEvent::DeferredDelete && !m_frameKnown)
        checkFrame();
    return handled;
}

void Form::checkFrame()
{
    // The window manager announces its frame in a property of the window,
    // which reaches no widget as an event of its own; it is there before
    // the window is first painted, and the platform window reads it on
    // request. So every event is a chance to look, until it is there.
    if (isVisible() && !frame().isNull())
        frameArrived();
}

void Form::frameArrived()
{
    m_frameKnown = true;
    Wanted wanted = std::move(m_wanted);
    m_wanted = {};
    // The sides first: positions computed from the outer size need it.
    if (wanted.width)
        setWidth(*wanted.width);
    if (wanted.height)
        setHeight(*wanted.height);
    if (wanted.left)
        setLeft(*wanted.left);
    if (wanted.top)
        setTop(*wanted.top);
    if (wanted.placement)
        wanted.placement();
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
