/*
 * Compares settings field by field and fills in first-run values. Every position in twips goes
 * through storePosition, which rounds halves to even and leaves the field unchanged when the
 * result does not fit in 16 bits.
 */
#include "core/Settings.h"

#include "core/Numbers.h"
#include "core/Placement.h"
#include "core/ViewerLayout.h"

bool Settings::operator==(const Settings &o) const
{
    // MapWindowOpen compares as an optional, so an empty value and 0 differ here even though
    // mapWindowOpen() reads both as closed.
    return MapWindowOpen == o.MapWindowOpen && ExamWindowOpen == o.ExamWindowOpen
        && MapCorner == o.MapCorner && MapLocked == o.MapLocked && MapRange == o.MapRange
        && CurrentEmendation == o.CurrentEmendation && MainWindowPos == o.MainWindowPos
        && MapWindowPos == o.MapWindowPos && RangeStyle == o.RangeStyle;
}

void Settings::setFirstRunDefaults(QSizeF screen, double mainWindowWidth)
{
    MapWindowOpen = 1;
    ExamWindowOpen = 0;
    placeMainWindowFlushRight(screen, mainWindowWidth);
    storePosition(MapWindowPos[0], screen.width() - ViewerLayout::kDesignedSide);
    storePosition(MapWindowPos[1],
                  screen.height() - ViewerLayout::kDesignedSide - kScreenBottomGap);
    MapCorner = 0;
    MapLocked = 1;
    MapRange[2] = kFirstRunRange;
    MapRange[3] = kFirstRunRange;
    CurrentEmendation = QString::fromLatin1(kFirstRunEmendation);
    RangeStyle[0] = 0;
    RangeStyle[1] = 1;
}

void Settings::placeMainWindowFlushRight(QSizeF screen, double mainWindowWidth)
{
    storePosition(MainWindowPos[0], screen.width() - mainWindowWidth);
    MainWindowPos[1] = 0;
}

void Settings::storePosition(std::int16_t &field, double twips)
{
    // For example, 100.5 stores 100, while 40000.0 is above 32767, so the field keeps what it
    // held.
    if (const auto value = Numbers::toInt16(twips))
        field = *value;
}
