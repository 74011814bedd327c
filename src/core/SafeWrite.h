// Writing a whole file so that it is never left half-written.
#pragma once

#include <QByteArray>
#include <QString>

// Writes `data` to a new file beside `path` and puts it in place of `path` in
// one step. When anything fails (a read-only folder, a full disk, a short
// write) the old file stays exactly as it was and false is returned.
bool writeWholeFile(const QString &path, const QByteArray &data);
