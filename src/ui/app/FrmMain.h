// The main window: coordinate entry, map list, star-stone calculator, the
// four tool buttons and the link labels. Starting the program creates it;
// closing it stores the settings and ends the program.
#pragma once

#include "core/Form.h"

#include <array>
#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TextBox;
class FileListBox;
class LinkLabel;
class LookupKeys;

class FrmMain : public Form {
    Q_OBJECT

public:
    explicit FrmMain(App &app);

    void Form_Load() override;
    void Form_Unload() override;

    // Coordinate entry: the marker refresh, also run by every key release in
    // the coordinate boxes and as the last step of choosing a map.
    void CmdMapCoordinateRefresh_Click();
    void TxtMapCoordinate_KeyUp(std::int16_t Index);

    // Map catalogue.
    void FillMapList();
    void CmoMapList_Click();

    // Tool buttons and link labels.
    void CmdSubProgram_Click(std::int16_t Index);
    void Label3_Click(std::int16_t Index);

    // Star-stone calculator.
    void CmdStarStone_Click();

    // The caption, "Marshveil  Ver：" and the version.
    static QString caption();

    QGroupBox *FraCoordinate = nullptr;
    std::array<QLabel *, 2> Label1{};
    std::array<TextBox *, 2> TxtMapCoordinate{};
    QPushButton *CmdMapCoordinateRefresh = nullptr;

    QGroupBox *Frame2 = nullptr;
    QComboBox *CmoMapList = nullptr;
    FileListBox *FilMap = nullptr;

    QGroupBox *Frame6 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label10 = nullptr;
    QLabel *Label11 = nullptr;
    QLabel *LblStarStone = nullptr;
    std::array<TextBox *, 3> TxtStarStone{};
    QPushButton *CmdStarStone = nullptr;

    QGroupBox *Frame5 = nullptr;
    std::array<QPushButton *, 4> CmdSubProgram{};

    std::array<LinkLabel *, 8> Label3{};

private:
    void buildControls();

    // The keys that bring the lookup windows forward, from the load on.
    LookupKeys *m_keys = nullptr;
};
