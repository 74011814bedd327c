// What the two lookup windows (FrmChat, FrmExam) share: they open at the
// screen's bottom-left, their lists follow the window's size, and a key of
// the whole desktop brings them forward to their combo box.
#pragma once

#include "core/Form.h"

#include <optional>

class LookupComboBox;

class LookupWindow : public Form {
    Q_OBJECT

public:
    using Form::Form;

    // Fits the lists to the window's outer size; runs on every resize.
    virtual void Form_Resize() = 0;

    // The box where the player types a name's initials.
    virtual LookupComboBox *lookupBox() const = 0;
    // Puts the focus in that box with its whole text selected, so that the
    // letters typed next replace it and narrow the list at once.
    void focusLookupBox();

protected:
    // Left 0, and the Top of LookupLayout::openingTop().
    void placeAtOpening();
    // Sets a list's width and height in twips; a side that is nothing keeps
    // its size.
    void sizeList(QWidget *list, std::optional<double> width, std::optional<double> height);

    void resizeEvent(QResizeEvent *event) override;
    // The outer size also changes when the frame arrives or changes.
    void outerSizeChanged() override { Form_Resize(); }
};
