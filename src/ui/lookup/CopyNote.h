// A short-lived note that says a code went to the clipboard ("已复制 /daxiao"),
// shown beside the row that was chosen and announced to assistive
// technology. It takes neither the focus nor the mouse, changes nothing
// else in its window, and goes after its lifetime or at the next key press.
#pragma once

#include <QLabel>
#include <QTimer>

#include <chrono>

class CopyNote : public QLabel {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kLifetime{1500};

    // A hidden note over `window`, which it belongs to.
    explicit CopyNote(QWidget *window);

    // What the note says for `code`.
    static QString textFor(const QString &code);

    // Shows the note for `code` at the right end of `row` (in `anchor`'s
    // coordinates; `anchor` itself when `row` is empty), inside `anchor`
    // when it fits there (a list's rows: never over the list's frame),
    // otherwise inside the window.
    // An empty code, which leaves the clipboard empty, shows nothing.
    void showFor(const QString &code, const QWidget *anchor, QRect row = {});

    std::chrono::milliseconds lifetime() const;
    void setLifetime(std::chrono::milliseconds lifetime);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void dismiss();

    QTimer m_timer;
};
