// The main window's coordinate boxes: the search-range marker follows them.
#include "FrmMap.h"
#include "MapMath.h"
#include "PictureBox.h"
#include "core/App.h"
#include "core/FrmMain.h"
#include "core/TextBox.h"

void FrmMain::TxtMapCoordinate_KeyUp(std::int16_t)
{
    CmdMapCoordinateRefresh_Click();
}

void FrmMain::CmdMapCoordinateRefresh_Click()
{
    // Each step stands alone: a step whose conversion or product fails is
    // skipped, and the next ones still run with what the marker holds.
    const Settings &s = m_app.settings;
    const QString &emendation = s.CurrentEmendation;
    RangeMarker &marker = m_app.frmMap.touch().ShpBound;
    if (const auto width = MapMath::scaledExtent(s.MapRange[2], emendation))
        marker.setWidth(float(*width));
    if (const auto height = MapMath::scaledExtent(s.MapRange[3], emendation))
        marker.setHeight(float(*height));
    if (const auto left =
            MapMath::centredEdge(TxtMapCoordinate[0]->text(), emendation, marker.Width()))
        marker.setLeft(*left);
    if (const auto top =
            MapMath::centredEdge(TxtMapCoordinate[1]->text(), emendation, marker.Height()))
        marker.setTop(*top);
}
