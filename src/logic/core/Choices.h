// The choices kept beside config.mvd in marshveil.ini (ChoicesFile.h): the
// keys that bring the chat and exam windows forward from anywhere on the
// desktop, and which windows stay above the others. config.mvd cannot hold
// them: its one line keeps its fifteen fields as they ever were.
#pragma once

#include <QString>

#include <array>

struct Choices {
    // The keys of a first start: function keys stand at the same place on
    // every keyboard layout, and neither Windows, Wine, openbox's default
    // bindings, the Chinese input methods nor the common game overlays take
    // Ctrl+Shift with one.
    static constexpr char kDefaultChatKey[] = "Ctrl+Shift+F7";
    static constexpr char kDefaultExamKey[] = "Ctrl+Shift+F8";

    // The windows whose place above the others is kept, by class name, in
    // the file's order.
    static constexpr std::array<const char *, 5> kWindows{"FrmMain", "FrmMap", "FrmChat", "FrmExam",
                                                          "FrmOption"};

    // Each lookup window's key as the file holds it, in Qt's portable key
    // text (HotKey::fromText). An empty text is no key, and so is a text
    // that names no key: it is kept as written, so that the player finds
    // the mistake there, and takes nothing.
    QString chatKey = QLatin1String(kDefaultChatKey);
    QString examKey = QLatin1String(kDefaultExamKey);

    // Whether each window of kWindows stays above the others.
    std::array<bool, kWindows.size()> onTop{};

    // The entry of the window named `window` (exactly, as kWindows has it);
    // nullptr for any other name.
    bool *onTopEntry(const QString &window);
    // Whether that window stays above the others; false for any other name.
    bool onTopOf(const QString &window) const;

    bool operator==(const Choices &other) const
    {
        return chatKey == other.chatKey && examKey == other.examKey && onTop == other.onTop;
    }
    bool operator!=(const Choices &other) const { return !(*this == other); }
};
