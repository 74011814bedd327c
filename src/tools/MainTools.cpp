// The main window's own tools: the four buttons that open the other
// windows, the credit labels, and the star-stone calculator.
#include "Links.h"
#include "StarStone.h"
#include "core/App.h"
#include "core/FrmMain.h"
#include "core/TextBox.h"
#include "lookup/FrmChat.h"
#include "lookup/FrmExam.h"
#include "maptools/FrmMap.h"
#include "maptools/FrmOption.h"


void FrmMain::CmdSubProgram_Click(std::int16_t Index)
{
    Settings &s = m_app.settings;
    switch (Index) {
    case 0:
        m_app.frmMap.show();
        s.MapWindowOpen = 1;
        break;
    case 1:
        m_app.frmChat.show();
        break;
    case 2:
        m_app.frmExam.show();
        s.ExamWindowOpen = 1;
        break;
    case 3:
        m_app.frmOption.show();
        break;
    default:
        break;
    }
}

void FrmMain::Label3_Click(std::int16_t Index)
{
    if (Index < 0 || Index > 7)
        return;
    const char *target = kLinks[std::size_t(Index)].target;
    if (*target)
        m_app.env.openUrl(QUrl(QString::fromUtf8(target)));
}

void FrmMain::CmdStarStone_Click()
{
    // An empty box, a number beyond 32 bits or a result beyond the largest
    // double leaves the result as it was.
    if (const auto text = StarStone::totalCostText(TxtStarStone[0]->text(), TxtStarStone[1]->text()))
        TxtStarStone[2]->setText(*text);
}
