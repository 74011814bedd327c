/*
 * Looks up chat actions by name and copies each action's code to the clipboard. Form_Load fills
 * both the combo box and the list once with every name. Key releases in the combo box refill only
 * the list with names matching the typed initials, and the "全" button refills it with all names.
 * Choosing a name in the combo box or the list queries its code by that name, copies it, and shows
 * the CopyNote beside what was chosen.
 */
#include "lookup/FrmChat.h"

#include "lookup/CopyNote.h"
#include "lookup/LookupComboBox.h"
#include "lookup/LookupLayout.h"
#include "lookup/TextListModel.h"
#include "lookup/TextListView.h"
#include "core/App.h"
#include "core/Art.h"
#include "core/ComboBoxClick.h"
#include "store/runner/DataBase.h"
#include "store/Statements.h"
#include "lookup/RecordsetTexts.h"

#include <QLineEdit>
#include <QPushButton>

FrmChat::FrmChat(App &app) : LookupWindow(app)
{
    setObjectName(QStringLiteral("FrmChat"));
    setWindowTitle(QStringLiteral("聊天窗口常用动作"));
    setWindowIcon(Art::icon(Art::Picture::Chat));
    resize(px(9450), px(2460));

    CmoChatInfo = new LookupComboBox(QStringLiteral("直接输入拼音首个字母可快速检索"), this);
    CmoChatInfo->setObjectName(QStringLiteral("CmoChatInfo"));
    CmoChatInfo->setGeometry(pxRect(0, 60, 8895, 300));
    CmoChatInfo->setToolTip(QStringLiteral("直接输入拼音首个字母可以迅速检索出需要的动作"));
    CmoChatInfo->setAccessibleName(QStringLiteral("动作"));

    LstChatInfo = new TextListView(this);
    LstChatInfo->setObjectName(QStringLiteral("LstChatInfo"));
    LstChatInfo->setGeometry(pxRect(0, 420, 9435, 2040));
    LstChatInfo->setToolTip(QStringLiteral("直接单击即把动作代码复制到剪贴板中"));
    LstChatInfo->setAccessibleName(QStringLiteral("动作列表"));

    CmdChatInfoAll = new QPushButton(QStringLiteral("全"), this);
    CmdChatInfoAll->setObjectName(QStringLiteral("CmdChatInfoAll"));
    CmdChatInfoAll->setGeometry(pxRect(8940, 60, 435, 255));
    CmdChatInfoAll->setToolTip(QStringLiteral("显示全部的动作"));
    CmdChatInfoAll->setAccessibleName(QStringLiteral("显示全部的动作"));

    copyNote = new CopyNote(this);

    // Tab order runs from the combo box to the list, then to the button.
    setTabOrder(CmoChatInfo, LstChatInfo);
    setTabOrder(LstChatInfo, CmdChatInfoAll);

    connect(CmdChatInfoAll, &QPushButton::clicked, this, &FrmChat::CmdChatInfoAll_Click);
    connect(CmoChatInfo, &LookupComboBox::keyReleased, this, &FrmChat::CmoChatInfo_KeyUp);
    connect(ComboBoxClick::of(CmoChatInfo), &ComboBoxClick::clicked, this,
            &FrmChat::CmoChatInfo_Click);
    connect(LstChatInfo, &TextListView::rowChosen, this, &FrmChat::LstChatInfo_Click);
}

void FrmChat::Form_Load()
{
    placeAtOpening();
    // The drop-down list takes every name at once; the list shows the same.
    std::vector<TextColumn> names;
    namesOf(Statements::allChat()).readAll(names);
    // The query reads the single "chatinfo" column, so the first column holds every name.
    CmoChatInfo->setItems(names.front());
    LstChatInfo->textModel()->setRows(std::move(names));
}

void FrmChat::showEvent(QShowEvent *event)
{
    Form::showEvent(event);
    // Focus returns to the combo box each time the window shows, so typed initials go straight to
    // the search.
    CmoChatInfo->setFocus();
}

void FrmChat::Form_Resize()
{
    // The list is sized from the window's current size through LookupLayout.
    sizeList(LstChatInfo, LookupLayout::listWidth(Width()), LookupLayout::listHeight(Height()));
}

RecordsetTexts FrmChat::namesOf(const Query &query) const
{
    // Every query opens the database in the program folder afresh and reads only the "chatinfo"
    // column.
    return RecordsetTexts(DataBase(m_app.env.programFolder()).RunQuery(query),
                          {QStringLiteral("chatinfo")}, RecordsetTexts::Nulls::FirstColumnSkips);
}

void FrmChat::refillList(const Query &query)
{
    // Rows are read as the list shows them.
    LstChatInfo->textModel()->setReader(namesOf(query));
}

void FrmChat::CmdChatInfoAll_Click()
{
    refillList(Statements::allChat());
}

void FrmChat::CmoChatInfo_KeyUp()
{
    // Each key release queries again with the whole current text.
    refillList(Statements::chatByInitials(CmoChatInfo->currentText()));
}

void FrmChat::CmoChatInfo_Click()
{
    // The name is lowercased before the lookup. With no row, the note is placed against the combo
    // box's line edit.
    copyCode(CmoChatInfo->currentText().toLower(), CmoChatInfo->lineEdit(), {});
}

void FrmChat::LstChatInfo_Click()
{
    // visualRect is in viewport coordinates, matching the viewport passed as the anchor.
    copyCode(LstChatInfo->currentText(), LstChatInfo->viewport(),
             LstChatInfo->visualRect(LstChatInfo->currentIndex()));
}

void FrmChat::copyCode(const QString &name, const QWidget *from, const QRect &row)
{
    RecordsetPtr records =
        DataBase(m_app.env.programFolder()).RunQuery(Statements::chatByName(name));
    // The clipboard is cleared first, so a name with no record or no code leaves it empty rather
    // than holding the previous code.
    m_app.env.clearClipboard();
    if (records) {
        if (const auto code = records->Fields(QStringLiteral("chatcode"))) {
            if (const auto text = code->toText()) {
                m_app.env.setClipboardText(*text);
                copyNote->showFor(*text, from, row);
            }
        }
        records->Close();
    }
}
