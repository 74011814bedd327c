// Base of the program's five windows.
//
// A window's Left, Top, Width and Height are those of its outer frame, in
// twips. A window closes for good: its unload step runs (unless the program
// is ending), it is discarded, and the next use creates it afresh.
#pragma once

#include "Placement.h"

#include <QWidget>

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
    // it is, an outer size or a corner can only be set from the window's
    // inside; they are set again once the frame is there.
    bool frameKnown() const { return m_frameKnown; }
    void frameArrived();

    // The last value set for an edge or side, and the pixels it became: it
    // reads back as set while the window stays there, so that positions
    // that are not whole pixels survive a round trip through the settings.
    struct Remembered {
        double twips = 0;
        int pixels = -1;
        bool valid = false;
    };
    double readBack(const Remembered &r, int pixels) const;
    Remembered m_left, m_top, m_width, m_height;

    bool m_runUnload = true;
    bool m_frameKnown = false;
    double m_pendingWidth = -1;
    double m_pendingHeight = -1;
    std::int16_t m_pendingCorner = -1;
    QSizeF m_pendingScreen;
};
