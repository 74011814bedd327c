// The chat action lookup: find an action by name or by the pinyin initials
// of its name; choosing it puts the action's code on the clipboard.
#pragma once

#include "lookup/LookupWindow.h"

class QPushButton;
struct Query;
class CopyNote;
class LookupComboBox;
class RecordsetTexts;
class TextListView;

class FrmChat : public LookupWindow {
    Q_OBJECT

public:
    explicit FrmChat(App &app);

    void Form_Load() override;
    void Form_Resize() override;
    LookupComboBox *lookupBox() const override { return CmoChatInfo; }
    void CmdChatInfoAll_Click();
    void CmoChatInfo_KeyUp();
    void CmoChatInfo_Click();
    void LstChatInfo_Click();

    LookupComboBox *CmoChatInfo = nullptr;
    TextListView *LstChatInfo = nullptr;
    QPushButton *CmdChatInfoAll = nullptr;
    // Says for a moment beside the chosen row that its code was copied.
    CopyNote *copyNote = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    RecordsetTexts namesOf(const Query &query) const;
    void refillList(const Query &query);
    // Copies the code of the action `name`, chosen at `row` of `from`.
    void copyCode(const QString &name, const QWidget *from, const QRect &row);
};
