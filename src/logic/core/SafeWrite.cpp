#include "core/SafeWrite.h"

#include <QFileInfo>
#include <QSaveFile>
#ifdef Q_OS_WIN
#include <QTemporaryFile>
#endif

namespace {

// More links in a row than any real chain; a loop never ends.
constexpr int kMaxLinks = 40;

// Whether a new file can be made beside `file`. On Windows who may write
// is kept in access lists, which Qt does not read by default, while the
// read-only attribute that it does read keeps no file out of a folder
// (Explorer marks customised folders with it): the system is asked by
// making a file there and removing it at once. Elsewhere the permission
// bits tell it.
bool folderTakesFiles(const QFileInfo &file)
{
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return false;
#ifdef Q_OS_WIN
    QTemporaryFile probe(file.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    return probe.open();
#else
    return folder.isWritable();
#endif
}

} // namespace

std::optional<QString> writableTarget(const QString &path)
{
    QString at = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        const QFileInfo info(at);
        if (info.isSymLink()) {
            at = info.symLinkTarget();
            continue;
        }
        // A new file is made beside the old one and renamed over it, so the
        // folder must take files either way.
        if (!info.exists())
            return folderTakesFiles(info) ? std::optional<QString>(at) : std::nullopt;
        if (!info.isFile() || !info.isWritable() || !folderTakesFiles(info))
            return std::nullopt;
        return at;
    }
    return std::nullopt;
}

bool writeWholeFile(const QString &path, const QByteArray &data)
{
    // The file that the path leads to is written and replaced in its own
    // folder, so that the links to it stay links. (Something put there
    // between this look and the replacement is replaced; nothing short of
    // the file system can close that gap.)
    const auto target = writableTarget(path);
    if (!target)
        return false;
    QSaveFile file(*target);
    // Unbuffered, so that a short write (a full disk) shows here: a buffered
    // flush can report success after writing only part of the data.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
