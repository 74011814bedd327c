// An editable combo box that holds a hint text until the player replaces it,
// never completes or inserts on its own, and reports every key release, the
// drop-down list open or closed (its choices: ComboBoxClick::of()). Like
// a Windows combo box, it selects its whole text when it gets the focus from
// anything but a click, so that what the player types replaces it.
#pragma once

#include <QComboBox>

class TextColumn;
class TextListModel;

class LookupComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit LookupComboBox(const QString &hint, QWidget *parent = nullptr);
    TextListModel *textModel() const { return m_model; }
    // Fills the drop-down list and puts the edit text back as it was, the
    // caret where it stood.
    void setItems(const TextColumn &items);

Q_SIGNALS:
    void keyReleased();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    TextListModel *m_model;
};
