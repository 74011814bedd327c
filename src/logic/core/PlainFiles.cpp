/*
 * Decides what counts as a plain file: no folder, nothing hidden, and no Windows system file.
 * FileExists checks one path, or each wildcard match in its folder.
 */
#include "core/PlainFiles.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

bool isPlainFile(const QFileInfo &info)
{
    if (!info.isFile() || info.fileName().startsWith(QLatin1Char('.')) || info.isHidden())
        return false;
#ifdef Q_OS_WIN
    const DWORD attributes = GetFileAttributesW(
        QDir::toNativeSeparators(info.absoluteFilePath()).toStdWString().c_str());
    // When the attribute lookup itself fails, the file is not rejected.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_SYSTEM))
        return false;
#endif
    return true;
}

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?')))
        return isPlainFile(info);

    const QDir folder = info.dir();
    const auto matches = folder.entryInfoList({name}, QDir::Files | QDir::NoDotAndDotDot);
    // One plain match is enough, so a pattern that matches only hidden files gives false.
    for (const QFileInfo &match : matches) {
        if (isPlainFile(match))
            return true;
    }
    return false;
}
