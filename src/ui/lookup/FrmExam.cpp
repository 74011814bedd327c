#include "lookup/FrmExam.h"

#include "lookup/LookupComboBox.h"
#include "lookup/LookupLayout.h"
#include "lookup/TextListModel.h"
#include "lookup/TextListView.h"
#include "core/App.h"
#include "core/Art.h"
#include "core/ComboBoxClick.h"
#include "core/ControlArray.h"
#include "store/runner/DataBase.h"
#include "store/Statements.h"
#include "lookup/RecordsetTexts.h"

#include <QLabel>
#include <QPushButton>

FrmExam::FrmExam(App &app) : LookupWindow(app)
{
    setObjectName(QStringLiteral("FrmExam"));
    setWindowTitle(QStringLiteral("科举考试答题器"));
    setWindowIcon(Art::icon(Art::Picture::Exam));
    resize(px(11040), px(2460));

    const QString tip = QStringLiteral("直接输入拼音首个字母可以迅速检索出需要的问题");

    CmdExamInfoAll = new QPushButton(QStringLiteral("全"), this);
    CmdExamInfoAll->setObjectName(QStringLiteral("CmdExamInfoAll"));
    CmdExamInfoAll->setGeometry(pxRect(6180, 60, 435, 255));
    CmdExamInfoAll->setToolTip(QStringLiteral("显示全部的动作"));
    CmdExamInfoAll->setAccessibleName(QStringLiteral("显示全部的问题"));

    // Both lists show the same rows (column 0 the questions, 1 the
    // answers), each its own column through a model of its own.
    m_rows = new ListRows(2, this);
    const QRect listRects[] = {pxRect(3240, 420, 7815, 2040), pxRect(0, 420, 3255, 2040)};
    const char *const listNames[] = {"问题列表", "答案列表"};
    for (std::int16_t i = 0; i < 2; ++i) {
        auto *list = new TextListView(this, new TextListModel(m_rows, i, this));
        list->setObjectName(ControlArray::indexed("LstExamInfo", i));
        list->setGeometry(listRects[i]);
        list->setToolTip(tip);
        list->setAccessibleName(QString::fromUtf8(listNames[i]));
        LstExamInfo[std::size_t(i)] = list;
        connect(list, &TextListView::rowChosen, this, [this, i] { LstExamInfo_Click(i); });
    }

    CmoExamInfo = new LookupComboBox(QStringLiteral("直接输入拼音首个字母可快速检索"), this);
    CmoExamInfo->setObjectName(QStringLiteral("CmoExamInfo"));
    CmoExamInfo->setGeometry(pxRect(0, 60, 6135, 300));
    CmoExamInfo->setToolTip(tip);
    CmoExamInfo->setAccessibleName(QStringLiteral("问题"));

    Label2 = new QLabel(QStringLiteral("答案："), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(pxRect(6660, 120, 555, 195));

    LblAnswer = new QLabel(this);
    LblAnswer->setObjectName(QStringLiteral("LblAnswer"));
    LblAnswer->setGeometry(pxRect(7200, 120, 90, 180));
    QPalette red = LblAnswer->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    LblAnswer->setPalette(red);
    // No fixed name: assistive technology reads the answer shown.
    LblAnswer->setAccessibleDescription(QStringLiteral("答案"));
    Label2->setBuddy(LblAnswer);

    setTabOrder(CmdExamInfoAll, LstExamInfo[0]);
    setTabOrder(LstExamInfo[0], CmoExamInfo);
    setTabOrder(CmoExamInfo, LstExamInfo[1]);

    connect(CmdExamInfoAll, &QPushButton::clicked, this, &FrmExam::CmdExamInfoAll_Click);
    connect(CmoExamInfo, &LookupComboBox::keyReleased, this, &FrmExam::CmoExamInfo_KeyUp);
    connect(ComboBoxClick::of(CmoExamInfo), &ComboBoxClick::clicked, this,
            &FrmExam::CmoExamInfo_Click);
}

void FrmExam::Form_Load()
{
    placeAtOpening();
    setWidth(m_app.env.screenSizeTwips().width());
    sizeList(LstExamInfo[0], Width() - kAnswersWidth, std::nullopt);
    // The drop-down list takes every question at once; the lists show the
    // same rows.
    std::vector<TextColumn> rows;
    rowsOf(Statements::allExam()).readAll(rows);
    CmoExamInfo->setItems(rows.front());
    m_rows->setRows(std::move(rows));
}

void FrmExam::Form_Unload()
{
    m_app.settings.ExamWindowOpen = 0;
}

void FrmExam::showEvent(QShowEvent *event)
{
    Form::showEvent(event);
    CmdExamInfoAll->setFocus();
}

void FrmExam::Form_Resize()
{
    const auto height = LookupLayout::listHeight(Height());
    sizeList(LstExamInfo[1], std::nullopt, height);
    sizeList(LstExamInfo[0], LookupLayout::listWidth(Width() - kAnswersWidth), height);
}

RecordsetTexts FrmExam::rowsOf(const Query &query) const
{
    // One row in both lists for every record, null texts shown empty, so
    // that row i of both lists is always the same record.
    return RecordsetTexts(DataBase(m_app.env.programFolder()).RunQuery(query),
                          {QStringLiteral("ExamQuestion"), QStringLiteral("ExamAnswer")},
                          RecordsetTexts::Nulls::Shown);
}

void FrmExam::refill(const Query &query)
{
    // Rows are read as the lists show them.
    m_rows->setReader(rowsOf(query));
}

void FrmExam::CmdExamInfoAll_Click()
{
    refill(Statements::allExam());
}

void FrmExam::CmoExamInfo_KeyUp()
{
    refill(Statements::examByInitials(CmoExamInfo->currentText()));
}

void FrmExam::CmoExamInfo_Click()
{
    refill(Statements::examByQuestion(CmoExamInfo->currentText().toLower()));
}

void FrmExam::LstExamInfo_Click(std::int16_t Index)
{
    if (Index != 0 && Index != 1)
        return;
    TextListView *list = LstExamInfo[std::size_t(Index)];
    TextListView *other = LstExamInfo[std::size_t(1 - Index)];
    const int row = list->currentRow();
    // Moving the other list counts as a selection there and runs this once
    // more for it; that run finds both lists on the same row.
    if (other->currentRow() != row)
        other->setCurrentRow(row);
    LblAnswer->setText(LstExamInfo[1]->currentText());
    LblAnswer->adjustSize();
    list->setToolTip(list->currentText());
}
