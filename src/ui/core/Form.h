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
    // again once the window manager's frame is known, when it is not yet:
    // until then the outer size is only the window's inside.
    void placeByOuterSize(std::function<void()> place);

    // Runs once, right after the window is created.
    virtual void Form_Load() {}
    // Runs when the window closes, unless the program is ending.
    virtual void Form_Unload() {}

    // Discards the window without its unload step (the program is ending).
    void discardSilently();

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

    App &m_app;

private:
    // Whether the window manager's frame around the window is known. Until
    // it is, an outer size or position can only be set from the window's
    // inside; what the program set is set again once the frame is there.
    // Under a window manager the frame arrives some time after the window
    // is first shown, with no event of its own; without one (or on a
    // platform without frames) it never does, and nothing needs redoing.
    bool frameKnown() const { return m_frameKnown; }
    void checkFrame();
    void frameArrived();
    // The frame as far as it is known (none before it is), and the window
    // with it, in pixels.
    QMargins frame() const;
    // The window's inside size as the system gave it.
    QSize givenSize() const;
    QRect outerGeometry() const;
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

    // What the program set while the frame was not known, to set again.
    struct Wanted {
        std::optional<double> left, top, width, height;
        std::function<void()> placement;
    };
    Wanted m_wanted;

    bool m_runUnload = true;
    bool m_frameKnown = false;
};
