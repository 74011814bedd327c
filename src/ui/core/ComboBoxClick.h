// A combo box's Click as the windows' handlers expect it: an entry chosen
// with the mouse, or each move of the selection by the arrow keys, Page Up
// and Down, Home and End, with the drop-down list closed or open (a letter
// typed in the open list moves its highlight and runs nothing).
//
// Qt runs nothing while the keys move the highlight of an open list; here
// each such move (the arrow keys, Page Up and Down, Home and End) makes the
// highlighted entry the box's current one, so that the box's text is the
// entry, and reports it at once. A pointer hovering over the open list
// moves the highlight too, but chooses nothing. Enter or a click on the
// entry the keys reached closes the list without reporting it again (its
// handler already ran); Esc closes the list and the box keeps that entry.
// The box itself hears no key while its list is open: the key releases
// there are reported as well.
#pragma once

#include <QObject>
#include <QPointer>

class QAbstractItemView;
class QComboBox;
class QKeyEvent;

class ComboBoxClick : public QObject {
    Q_OBJECT

public:
    // The Click of `box`, made at the first call (the box owns it).
    static ComboBoxClick *of(QComboBox *box);

signals:
    // The entry `index` was chosen; it is the box's current entry.
    void clicked(int index);
    // A key was released while the list was open.
    void keyReleasedInList();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ComboBoxClick(QComboBox *box);

    // Watches the box's list, if the box has made it yet.
    bool watchList();
    // Whether `key` moves the list's highlight as a keyboard does (no Alt,
    // which with the arrow keys opens or closes the list).
    static bool isMove(const QKeyEvent &key);
    // The key press `event`, which the open list takes now; a move of the
    // highlight by it chooses the entry it reached.
    void takeKeyPress(QKeyEvent *event);

    QComboBox *m_box;
    QPointer<QAbstractItemView> m_view;
    // The list as the object whose events come here: told apart by its
    // address alone, since its events come while it is being destroyed
    // too, when it is no longer a list.
    const QObject *m_watched = nullptr;
    // The entry the keys reached in the open list, until the box's entry
    // changes otherwise or the list opens again: choosing it once more
    // (Enter, a click) reports nothing.
    int m_reached = -1;
    // While the list takes a key press handed on by this filter.
    bool m_passingOn = false;
};
