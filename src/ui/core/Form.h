// Base of the program's five windows.
//
// A window's Left, Top, Width and Height are those of its outer frame, in
// twips. A window closes for good: its unload step runs (unless the program
// is ending), it is discarded, and the next use creates it afresh.
#pragma once

#include "core/Placement.h"

#include <QWidget>

#include <functional>
#include <optional>

class App;

class Form : public QWidget, public Placeable {
    Q_OBJECT

public:
    explicit Form(App &app);

    double Left() const;
    double Top() const;
    double Width() const override;
    double Height() const override;
    void setLeft(double twips) override;
    void setTop(double twips) override;
    void placedAtCorner(std::int16_t corner, QSizeF screen) override;
    void setWidth(double twips);
    void setHeight(double twips);

    // Runs `place`, which puts the window somewhere computed from its outer
    // size (a corner, the screen's centre, flush with an edge), and runs it
    // again when the window manager's frame arrives or changes (see
    // placeAgain), since until the frame is known the outer size is only
    // the window's inside.
    void placeByOuterSize(std::function<void()> place);

    // Learns the window manager's frame where it can be known before the
    // window is first shown: makes the native window (Windows then knows
    // its frame), and asks the environment's frame source, waiting up to
    // kFrameWaitMs for the window manager's answer without running the
    // event loop. From then on every frame the window manager states for
    // the window applies at once. Runs once; the first show runs it when
    // nothing did before.
    void askFrame();
    static constexpr int kFrameWaitMs = 200;

    void setVisible(bool visible) override;

    // Runs once, right after the window is created.
    virtual void Form_Load() {}
    // Runs when the window closes, unless the program is ending.
    virtual void Form_Unload() {}

    // Discards the window without its unload step (the program is ending).
    void discardSilently();

    // The window's place above the other windows is a choice of its own
    // (Choices, by the window's class name), made through the window
    // system: the window manager's "always on top" under X11, the item
    // 总在最前 of the window's system menu on Windows. It is asked for
    // whenever the native window is made, so before the window is first
    // shown; and the menu item, where there is one, is put there again.
    //
    // Reads the place the window system now gives the shown window into the
    // choices. True when the choice changed; a window that is not shown, or
    // a system that does not say, keeps it.
    bool keepOnTop();
    // The player's choice from the system menu: applied, kept and written at
    // once.
    void chooseOnTop(bool on);
    // A command of the window's system menu (WM_SYSCOMMAND's, whose low four
    // bits the system uses itself): the on-top item switches the window's
    // place. True when it was that item.
    bool systemCommand(quint64 command);

    // A control's length in twips as pixels of this screen.
    int px(double twips) const;
    // A control's rectangle in twips as pixels of this screen.
    QRect pxRect(double left, double top, double width, double height) const;
    QRect pxRect(const QRectF &twips) const;
    double twipsPerPixel() const;

signals:
    // The window has closed; it is deleted soon after.
    void discarded();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // The system menu's commands, on Windows.
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;
    // Runs when the outer size changed with the frame, the inside staying.
    virtual void outerSizeChanged() {}

    App &m_app;

private:
    // Asks for the window's place above the others as chosen, and offers
    // the choice in its system menu: when its native window is made.
    void applyOnTop();

    // Whether the window manager's frame around the window is known. Until
    // it is, an outer size or position can only be set from the window's
    // inside; what the program set is set again once the frame is there.
    // The frame is the one the window manager stated through the frame
    // source, or else the one Qt's platform window has: on Windows from the
    // moment the native window exists, under an X window manager that
    // states none through the source some time after the window is shown
    // (looked for at every event of the window's), without a window manager
    // never, and then nothing needs redoing.
    bool frameKnown() const { return m_frameKnown; }
    void checkFrame();
    void frameStated(const QMargins &frame);
    void frameArrived();
    // Sets again what the program last set by the outer frame, by the frame
    // as it now is: when the frame arrives, and when it changes while the
    // window still stands where the program put it.
    void placeAgain();
    // The frame as far as it is known (none before it is), and the window
    // with it, in pixels.
    QMargins frame() const;
    // The window's inside size as the system gave it.
    QSize givenSize() const;
    QRect outerGeometry() const;
    // The window's inside on the screen, as the system has it while the
    // window is shown.
    QRect inside() const;
    // Puts the outer frame's top-left corner there.
    void moveOuter(QPoint topLeft);
    // The last value set for an edge or side, and the pixels it became: it
    // reads back as set while the window stays there (a side only when it
    // became the pixels asked for), so that positions that are not whole
    // pixels survive a round trip through the settings.
    struct Remembered {
        double twips = 0;
        int pixels = -1;
        bool valid = false;
    };
    Remembered remembered(double twips, int pixels) const;
    double readBack(const Remembered &r, int pixels) const;
    Remembered m_left, m_top, m_width, m_height;

    // What the program last set by the outer frame, to set again: the
    // edges and sides set, or a placement computed from the outer size.
    // Until the frame is known everything set is kept; once it is, what was
    // set before the window was moved or resized by anyone else is
    // forgotten.
    struct Placement {
        std::optional<double> left, top, width, height;
        std::function<void()> byOuterSize;
    };
    Placement m_placement;
    // Keeps what a setter set (`change` applied to the placement kept).
    void remember(const std::function<void(Placement &)> &change);
    // The window's inside right after the program last placed it.
    QRect m_placedInside;
    bool m_placingAgain = false;

    bool m_frameAsked = false;
    std::optional<QMargins> m_statedFrame;
    bool m_runUnload = true;
    bool m_frameKnown = false;
};
