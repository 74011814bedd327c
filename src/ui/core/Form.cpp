#include "core/Form.h"

#include "core/App.h"
#include "core/Twips.h"

#include <QCloseEvent>
#include <QPointer>
#include <QWindow>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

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
    if (m_statedFrame)
        return *m_statedFrame;
    // Read from the platform window: QWidget::frameGeometry() keeps the
    // frame it saw at the window's last move or resize, which can be from
    // before the window manager framed the window.
    const QWindow *window = windowHandle();
    return window && window->handle() ? window->frameMargins() : QMargins();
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

QRect Form::inside() const
{
    // The platform window hears at once of a move by the window system
    // (the player dragging the window), the widget only later.
    const QWindow *window = windowHandle();
    if (window && window->handle() && isVisible())
        return window->geometry();
    return geometry();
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

void Form::remember(const std::function<void(Placement &)> &change)
{
    if (m_placingAgain)
        return;
    // Once the frame is known, a window that anyone else moved or resized
    // since the program last placed it stands where they put it: what the
    // program set before that is not set again.
    if (frameKnown() && inside() != m_placedInside)
        m_placement = {};
    change(m_placement);
}

void Form::setLeft(double twips)
{
    remember([twips](Placement &p) {
        p.left = twips;
        p.byOuterSize = nullptr;
    });
    moveOuter(QPoint(px(twips), outerGeometry().y()));
    m_left = {twips, outerGeometry().x(), true};
    m_placedInside = inside();
}

void Form::setTop(double twips)
{
    remember([twips](Placement &p) {
        p.top = twips;
        p.byOuterSize = nullptr;
    });
    moveOuter(QPoint(outerGeometry().x(), px(twips)));
    m_top = {twips, outerGeometry().y(), true};
    m_placedInside = inside();
}

void Form::setWidth(double twips)
{
    remember([twips](Placement &p) { p.width = twips; });
    const QMargins margins = frame();
    resize(qMax(0, px(twips) - margins.left() - margins.right()), givenSize().height());
    m_width = remembered(twips, outerGeometry().width());
    m_placedInside = inside();
}

void Form::setHeight(double twips)
{
    remember([twips](Placement &p) { p.height = twips; });
    const QMargins margins = frame();
    resize(givenSize().width(), qMax(0, px(twips) - margins.top() - margins.bottom()));
    m_height = remembered(twips, outerGeometry().height());
    m_placedInside = inside();
}

void Form::placeByOuterSize(std::function<void()> place)
{
    place();
    remember([&place](Placement &p) { p.byOuterSize = std::move(place); });
}

void Form::placedAtCorner(std::int16_t corner, QSizeF screen)
{
    remember([this, corner, screen](Placement &p) {
        p.byOuterSize = [this, corner, screen] { PlaceAtCorner(1, corner, *this, screen); };
    });
}

void Form::askFrame()
{
    if (m_frameAsked)
        return;
    m_frameAsked = true;
    winId();
    QWindow *window = windowHandle();
    FrameSource &frames = m_app.env.frameSource();
    if (window && frames.ask(window)) {
        const QPointer<Form> self(this);
        frames.watch(window, [self](const QMargins &frame) {
            if (self)
                self->frameStated(frame);
        });
        if (const auto frame = frames.read(window, kFrameWaitMs))
            frameStated(*frame);
    }
    if (!m_frameKnown)
        checkFrame();
}

void Form::setVisible(bool visible)
{
    // The frame is asked for before the window is first mapped, so that
    // the window manager frames it where the program puts it.
    if (visible)
        askFrame();
    QWidget::setVisible(visible);
}

bool Form::event(QEvent *event)
{
    // The type is read first: handling QEvent::DeferredDelete deletes the
    // window, and nothing of it may be touched after that.
    const QEvent::Type type = event->type();
    if (type == QEvent::WinIdChange && internalWinId())
        applyOnTop();
    const bool handled = QWidget::event(event);
    if (type != QEvent::DeferredDelete && !m_frameKnown)
        checkFrame();
    return handled;
}

void Form::checkFrame()
{
    // Where no window manager states the frame through the frame source,
    // Qt's platform window knows it: on Windows once the native window
    // exists; under an X window manager from a property that reaches no
    // widget as an event of its own, so every event is a chance to look.
    if (!frame().isNull())
        frameArrived();
}

void Form::frameStated(const QMargins &frame)
{
    if (m_frameKnown && m_statedFrame == frame)
        return;
    const bool unmoved = inside() == m_placedInside;
    const bool arrived = !m_frameKnown;
    m_statedFrame = frame;
    if (arrived) {
        frameArrived();
        return;
    }
    if (unmoved)
        placeAgain();
    outerSizeChanged();
}

void Form::frameArrived()
{
    m_frameKnown = true;
    placeAgain();
    outerSizeChanged();
}

void Form::placeAgain()
{
    // A copy: the placement computed from the outer size runs the setters.
    const Placement placement = m_placement;
    m_placingAgain = true;
    // The sides first: positions computed from the outer size need it.
    if (placement.width)
        setWidth(*placement.width);
    if (placement.height)
        setHeight(*placement.height);
    if (placement.left)
        setLeft(*placement.left);
    if (placement.top)
        setTop(*placement.top);
    if (placement.byOuterSize)
        placement.byOuterSize();
    m_placingAgain = false;
}

void Form::discardSilently()
{
    m_runUnload = false;
    close();
}

void Form::closeEvent(QCloseEvent *event)
{
    if (m_runUnload) {
        // The window manager's "always on top" is read as the window closes;
        // a choice that changed is written at once, unless the program is
        // ending, which writes every choice.
        const bool changed = keepOnTop();
        Form_Unload();
        if (changed && !m_app.ending())
            m_app.writeChoices();
    }
    event->accept();
    emit discarded();
}

void Form::applyOnTop()
{
    QWindow *window = windowHandle();
    if (!window)
        return;
    Foreground &foreground = m_app.env.foreground();
    const bool on = m_app.choices.onTopOf(objectName());
    // A new native window is nowhere above the others.
    if (on)
        foreground.setOnTop(window, true);
    foreground.offerOnTop(window, on);
}

bool Form::keepOnTop()
{
    bool *kept = m_app.choices.onTopEntry(objectName());
    QWindow *window = windowHandle();
    if (!kept || !window || !window->handle() || !isVisible())
        return false;
    const auto on = m_app.env.foreground().onTop(window);
    if (!on || *on == *kept)
        return false;
    *kept = *on;
    return true;
}

void Form::chooseOnTop(bool on)
{
    bool *kept = m_app.choices.onTopEntry(objectName());
    if (!kept)
        return;
    *kept = on;
    if (QWindow *window = windowHandle(); window && window->handle()) {
        Foreground &foreground = m_app.env.foreground();
        foreground.setOnTop(window, on);
        foreground.offerOnTop(window, on);
    }
    m_app.writeChoices();
}

bool Form::systemCommand(quint64 command)
{
    if ((command & 0xFFF0) != Foreground::kOnTopCommand)
        return false;
    // The item switches the place the window has now, whoever set it.
    bool now = m_app.choices.onTopOf(objectName());
    if (QWindow *window = windowHandle(); window && window->handle())
        now = m_app.env.foreground().onTop(window).value_or(now);
    chooseOnTop(!now);
    return true;
}

bool Form::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
#ifdef Q_OS_WIN
    const auto *msg = static_cast<const MSG *>(message);
    if (msg->message == WM_SYSCOMMAND && systemCommand(quint64(msg->wParam))) {
        *result = 0;
        return true;
    }
#endif
    return QWidget::nativeEvent(eventType, message, result);
}
