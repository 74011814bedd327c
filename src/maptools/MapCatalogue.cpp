// The main window's map list: the catalogue of the map folder, and what
// choosing a map does.
#include "FileListBox.h"
#include "FrmMap.h"
#include "PictureBox.h"
#include "core/App.h"
#include "core/FrmMain.h"
#include "core/SettingsFile.h"
#include "store/DataBase.h"
#include "store/Statements.h"

#include <QCollator>
#include <QComboBox>

void FrmMain::FillMapList()
{
    FilMap->setPath(m_app.env.programFile(QStringLiteral("map")));
    QStringList names;
    for (int i = 0; i < FilMap->ListCount(); ++i) {
        const QString file = FilMap->List(i);
        // A name shorter than its four-character extension adds nothing.
        if (file.size() >= 4)
            names << file.left(file.size() - 4);
    }
    // Kept in the order a Chinese reader expects: pinyin.
    QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
    std::sort(names.begin(), names.end(), collator);

    const QSignalBlocker blocker(CmoMapList);
    CmoMapList->addItems(names);
    CmoMapList->setCurrentIndex(-1);
}

void FrmMain::CmoMapList_Click()
{
    Settings &s = m_app.settings;
    const QString name = CmoMapList->currentText();

    QString status;
    RecordsetPtr records =
        DataBase(m_app.env.programFolder()).RunQuery(Statements::mapEmendation(name), status);
    if (records) {
        if (!records->isBOF() && !records->isEOF()) {
            // A null correction cannot be turned into text, and one that
            // config.mvd could not hold (a quote, a huge text)
            // would garble the fields after it: the old one stays.
            if (const auto field = records->Fields(QStringLiteral("Emendation"))) {
                if (const auto text = field->toText(); text && SettingsFile::canHoldText(*text))
                    s.CurrentEmendation = *text;
            }
        } else {
            s.CurrentEmendation = QStringLiteral("25");
        }
        records->Close();
    }

    FrmMap &map = m_app.frmMap.touch();
    map.setMarkerVisible(true);
    map.PicMap->loadPicture(
        m_app.env.programFile(QStringLiteral("map/") + name + QStringLiteral(".gif")));
    const double perPixel = twipsPerPixel();
    map.setWidth(map.PicMap->width() * perPixel);
    map.setHeight(map.PicMap->height() * perPixel + 400);
    PlaceAtCorner(s.MapLocked, s.MapCorner, map, m_app.env.screenSizeTwips());
    CmdMapCoordinateRefresh_Click();
}
