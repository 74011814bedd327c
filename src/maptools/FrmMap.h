// The map viewer: one map picture at its natural size, a label that reads
// out the game coordinate under the pointer, and the search-range marker.
#pragma once

#include "core/Form.h"

class QLabel;
class PictureBox;
class RangeMarker;

class FrmMap : public Form {
    Q_OBJECT

public:
    explicit FrmMap(App &app);

    void Form_Load() override;
    void Form_Unload() override;

    // X and Y in twips of picture from the picture's top-left corner.
    void PicMap_MouseMove(float X, float Y);

    PictureBox *PicMap = nullptr;
    QLabel *LblCoordinate = nullptr;
    RangeMarker &ShpBound;

    void setMarkerVisible(bool visible);

    // The read-out label's position in twips of picture.
    float labelLeft() const;
    float labelTop() const;

private:
    void moveLabel(float left, float top);
    void setLabelText(const QString &text);

    float m_labelLeft = 0.0f;
    float m_labelTop = 0.0f;
};
