// config.mvd: one line of 15 comma-separated fields ended by CR LF.
//
//   1  MapWindowOpen        a number, or nothing at all when it is empty
//   2  ExamWindowOpen       3  MapCorner        4  MapLocked
//   5-8  MapRange(0..3)
//   9  CurrentEmendation    between double quotes, unchanged
//   10-11 MainWindowPos     12-13 MapWindowPos  14-15 RangeStyle
//
// Files written by earlier versions of the program must keep reading the
// same, so the format is kept byte for byte. Every line written reads back
// whole: a value that the format cannot hold (a number of more than 15
// digits in field 1, a quote or a text too long for the reader in field 9;
// none of them can the program set itself) is written in a form that reads
// back and stays the same ever after, never one that loses the fields after
// it.
#pragma once

#include "core/Settings.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace SettingsFile {

// The line that write() puts in the file, CR LF included.
QByteArray format(const Settings &settings);

// Reads fields one after the other into `settings`. Reading stops at the
// first field that is missing or cannot be converted to its variable's type:
// the fields before it keep the values just read, it and all after it keep
// what `settings` held before. Nothing after the fifteenth field is read, and
// no more than a small, fixed number of bytes is read from the device
// whatever its size. Returns the number of fields read (15 when complete).
int read(QIODevice &device, Settings &settings);
int read(const QString &path, Settings &settings);

// Whether `text` can stand in the quoted ninth field and read back the same:
// no double quote (quotes are not escaped in the file), bytes for every
// character in the system's code page, and short enough for the reader.
// A text that cannot is written as the nearest one that can (format()).
bool canHoldText(const QString &text);

// Whether config.mvd can be written at `path`: the one decision, which
// write() keeps to and which the choice of where the file is kept asks. It
// can where a plain file can be written or made, through links too (a
// link to a plain file is written through and stays a link); never in
// place of a folder, a FIFO, a device or links in a loop, which count as
// unwritable as a read-only folder does.
bool canWrite(const QString &path);

// Writes the file through a temporary file that replaces the old one in one
// step, so that a failed write (a full disk, a crash, a read-only folder)
// leaves the old file as it was. Writes nothing where canWrite() says no.
// Returns false when nothing was written.
bool write(const QString &path, const Settings &settings);

} // namespace SettingsFile
