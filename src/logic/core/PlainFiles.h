// The files a folder listing with the plain attribute filter shows: what
// the program counts as a file (config.mvd's first-run test, the map list).
#pragma once

#include <QString>

class QFileInfo;

// Whether a folder listing with the plain attribute filter shows the file: a
// file, not a folder, and neither hidden (a name that starts with a dot, or
// the hidden attribute) nor, on Windows, a system file.
bool isPlainFile(const QFileInfo &info);

// True when `path` names a plain file (isPlainFile). Folders are never
// files. "*" and "?" in the last part of the path match as wildcards: true
// when any such file matches. An empty path gives false.
bool FileExists(const QString &path);
