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
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

    App &m_app;

private:
    bool frameKnown() const;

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
    // An outer size set before the frame was known, applied again once the
    // window shows and its frame can be measured.
    double m_pendingWidth = -1;
    double m_pendingHeight = -1;
};
