// The map viewer: one map picture at its natural size, a label that reads
// out the game coordinate under the pointer, and the search-range marker.
#pragma once

#include "core/Form.h"

#include <cstddef>

class QLabel;
class PictureBox;
class RangeMarker;
struct Settings;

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

    // What the other windows ask of the viewer. Within each, a step that
    // fails (a conversion, an overflow, a picture that cannot be read) is
    // skipped and the next one still runs.

    // Loads the map picture at `path` and sizes the viewer to it: the
    // picture box's width, and its height plus the caption above it. A
    // picture that cannot be read leaves the one shown, and the viewer is
    // sized to that one.
    void showMap(const QString &path);

    // Sizes the marker to the search range at the scale factor: MapRange(2)
    // times the factor wide, then MapRange(3) times the factor high. A side
    // whose product fails keeps its size.
    void applyRange(const Settings &settings);
    // The same for one side only: range item 2 (the width) or 3 (the height).
    void applyRangeItem(const Settings &settings, std::size_t item);

    // Centres the marker, at the size it has, on the game coordinate typed as
    // `xText`, `yText`: left first, then top. An axis whose text or product
    // fails keeps its edge.
    void centreOn(const QString &xText, const QString &yText, const Settings &settings);

    void setMarkerVisible(bool visible);
    // A code outside its range is ignored.
    void setMarkerShape(int code);
    void setMarkerFill(int code);

    // The read-out label's position in twips of picture.
    float labelLeft() const;
    float labelTop() const;

private:
    void moveLabel(float left, float top);
    void setLabelText(const QString &text);

    float m_labelLeft = 0.0f;
    float m_labelTop = 0.0f;
};
