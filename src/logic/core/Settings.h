// The values that the program keeps from one run to the next. Every window
// reads and assigns them directly; they reach the disk only through
// config.mvd (see SettingsFile.h).
#pragma once

#include <QSizeF>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

struct Settings {
    // The map viewer was open when the program last ended. An empty value
    // (a first field left blank in the file) counts as "not open" and is
    // written back blank.
    std::optional<double> MapWindowOpen;
    std::int16_t ExamWindowOpen = 0;
    std::int16_t MapCorner = 0; // 0 bottom right, 1 top right, 2 bottom left, 3 top left
    std::int16_t MapLocked = 0; // 1: the viewer docks to MapCorner
    // Items 0 and 1 are kept only to be written back; 2 and 3 are the
    // search range's length and width in game units.
    std::array<std::int16_t, 4> MapRange{};
    // Twips of map picture per game unit, as the text that the database gave.
    QString CurrentEmendation;
    std::array<std::int16_t, 2> MainWindowPos{}; // twips
    std::array<std::int16_t, 2> MapWindowPos{};  // twips
    std::array<std::int16_t, 2> RangeStyle{};    // marker shape code, fill code

    bool mapWindowOpen() const { return MapWindowOpen.value_or(0.0) != 0.0; }

    // The search range of a first run, in game units each way.
    static constexpr std::int16_t kFirstRunRange = 50;
    // The scale of a first run, before any map is chosen.
    static constexpr char kFirstRunEmendation[] = "12.4";

    // Sets every field to its first-run value, for a screen of `screen`
    // twips and a main window `mainWindowWidth` twips wide: the main window
    // at the top right, the map viewer (by its designed size) at the bottom
    // right above the screen's bottom gap, docked there, the exam window
    // closed. MapRange(0) and (1) are left as they are.
    void setFirstRunDefaults(QSizeF screen, double mainWindowWidth);

    // The main window's first-run place: at the top, its right edge flush
    // with the screen's for a window `mainWindowWidth` twips wide (stored as
    // storePosition stores it).
    void placeMainWindowFlushRight(QSizeF screen, double mainWindowWidth);

    // Stores a window position of `twips` in a 16-bit field, rounded halves
    // to even. A position that the field cannot hold is not stored: the
    // field keeps its value.
    static void storePosition(std::int16_t &field, double twips);

    bool operator==(const Settings &other) const;
    bool operator!=(const Settings &other) const { return !(*this == other); }
};
