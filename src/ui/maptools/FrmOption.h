// The options window: the search range's size, the marker's shape and fill,
// and whether and where the map viewer docks. Every change applies at once.
#pragma once

#include "core/Form.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class TextBox;

class FrmOption : public Form {
    Q_OBJECT

public:
    explicit FrmOption(App &app);

    void Form_Load() override;

    void TxtMapCoordinate_KeyUp(std::int16_t Index);
    void CmoShape_Click(std::int16_t Index);
    void ChkMap_Click();
    void OptMap_Click(std::int16_t Index);

    QGroupBox *Frame1 = nullptr;
    QGroupBox *FraBound = nullptr;
    QGroupBox *Frame4 = nullptr;
    QGroupBox *Frame3 = nullptr;
    // Indexes 2 and 3 are this window's; 0 and 1 belong to the main window.
    std::array<QLabel *, 4> Label1{};
    std::array<TextBox *, 4> TxtMapCoordinate{};
    std::array<QComboBox *, 2> CmoShape{};
    QCheckBox *ChkMap = nullptr;
    std::array<QRadioButton *, 4> OptMap{};

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_centred = false;
};
