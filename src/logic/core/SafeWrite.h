// Writing a whole file so that it is never left half-written, and never in
// place of anything but a plain file.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Where a write of `path` lands: `path` itself or, when it is a link (or a
// chain of links), the file that it leads to, which stays what it is led
// to from. Only a plain file that can be written, or a place for a new file
// in a folder that takes files; nothing otherwise: a folder, a FIFO, a
// device or a socket, links in a loop, a read-only file or folder. This is
// the one decision whether a file can be written at `path`.
std::optional<QString> writableTarget(const QString &path);

// Writes `data` to a new file beside the file that `path` leads to
// (writableTarget) and puts it in place of that file in one step. When
// there is no such file, or anything fails (a full disk, a short write),
// what was there stays exactly as it was and false is returned.
bool writeWholeFile(const QString &path, const QByteArray &data);
