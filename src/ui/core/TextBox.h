// A one-line text box with the two behaviours that the program's number boxes
// share: the whole text is selected when the box gets the focus, and only the
// keys TextInput lets through can be typed. Text can still arrive through
// the box's context menu.
#pragma once

#include <QLineEdit>

class TextBox : public QLineEdit {
    Q_OBJECT

public:
    explicit TextBox(QWidget *parent = nullptr);

    void setDigitsOnly(bool on) { m_digitsOnly = on; }
    // With `on`, a text too long for the box is shown whole in its tooltip
    // (the box keeps no tooltip of its own then).
    void setWholeTextTip(bool on);
    // Whether the whole text fits in the box as it is drawn.
    bool textFits() const;

    // Puts a text in the box as the program fills it: the caret goes to
    // the start, so that the player reads the text from its beginning
    // however long it is.
    void fill(const QString &text);
    bool digitsOnly() const { return m_digitsOnly; }

signals:
    // Any key was released in the box, whatever it did.
    void keyReleased();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateWholeTextTip();

    bool m_digitsOnly = false;
    bool m_wholeTextTip = false;
    bool m_selectOnRelease = false;
};
