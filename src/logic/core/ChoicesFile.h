// marshveil.ini: the choices (Choices.h) in Qt's INI format, as QSettings
// reads and writes it, but read and written here: QSettings leaves a lock
// file beside the file and reads a file of any size.
//
//   [keys]
//   chat=Ctrl+Shift+F7
//   exam=Ctrl+Shift+F8
//
//   [on-top]
//   FrmMain=false
//   FrmMap=false
//   ...
//
// Reading never fails: a missing file, one that is not a plain file, one
// that cannot be read or is larger than kMaxSize gives the first start's
// choices; in a file that can be read, every entry that can be read counts
// and any other line is passed over. Section and entry names are read
// without regard to letter case; ';' starts a comment, in a value too
// unless it is between double quotes; a value is unescaped as QSettings
// does it (\", \\, \n, \x41 and the like). An entry that is missing keeps
// its first-start value; a key that is empty or cannot be read is kept as
// written and is no key; an on-top value other than true, false, 1 or 0
// (letter case aside) is false.
#pragma once

#include "core/Choices.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace ChoicesFile {

constexpr char kFileName[] = "marshveil.ini";

// Far more than the file ever holds (under 200 bytes); a larger file is
// not read at all.
constexpr qsizetype kMaxSize = 64 * 1024;

// A key's text is kept up to this many characters; a longer one names no
// key anyway.
constexpr qsizetype kMaxKeyText = 256;

// The file beside the settings file at `settingsPath` (config.mvd).
QString beside(const QString &settingsPath);

// The choices that the bytes of a file hold.
Choices parse(QByteArrayView bytes);

// The choices in the file at `path`.
Choices read(const QString &path);

// The whole file for `choices`, with the line ends of the system (CR LF on
// Windows, LF elsewhere), as QSettings writes it: every value reads back
// the same here and through QSettings.
QByteArray format(const Choices &choices);

// Writes the file at `path` through the program's safe writing
// (SafeWrite.h): in place of the old one in one step, or not at all, with no
// lock file. The keys are taken from the file as it is there when it can be
// read: the program never changes them, so a player who edited them while
// the program ran keeps the edit. A file that already says the same is
// left as it is, the player's comments and other lines with it. Returns
// false when the file could not be written.
bool write(const QString &path, const Choices &choices);

} // namespace ChoicesFile
