// The exam answer lookup: every question beside its answer, narrowed by the
// pinyin initials typed or by a chosen question; the selected row's answer
// shows in red.
#pragma once

#include "lookup/LookupWindow.h"

#include <array>
#include <cstdint>

class QLabel;
class QPushButton;
class ListRows;
class LookupComboBox;
class TextListModel;
class TextListView;
class RecordsetTexts;
struct Query;

class FrmExam : public LookupWindow {
    Q_OBJECT

public:
    explicit FrmExam(App &app);

    void Form_Load() override;
    void Form_Unload() override;
    void Form_Resize() override;
    LookupComboBox *lookupBox() const override { return CmoExamInfo; }
    void CmdExamInfoAll_Click();
    void CmoExamInfo_KeyUp();
    void CmoExamInfo_Click();
    // A row selected in list `Index`: 0 the questions, 1 the answers.
    void LstExamInfo_Click(std::int16_t Index);

    QPushButton *CmdExamInfoAll = nullptr;
    LookupComboBox *CmoExamInfo = nullptr;
    std::array<TextListView *, 2> LstExamInfo{};
    QLabel *Label2 = nullptr;
    QLabel *LblAnswer = nullptr;

    // The answers list's designed width; the questions take the rest.
    static constexpr double kAnswersWidth = 3255;

protected:
    void showEvent(QShowEvent *event) override;

private:
    RecordsetTexts rowsOf(const Query &query) const;
    // Empties both lists and fills them from the query.
    void refill(const Query &query);

    ListRows *m_rows = nullptr;
};
