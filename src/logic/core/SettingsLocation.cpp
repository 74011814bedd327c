/*
 * Chooses between config.mvd in the program folder and in the user folder. The program folder wins
 * whenever it can hold the file, and the user folder is the fallback for reading and writing. An
 * empty user folder leaves only the program path.
 */
#include "core/SettingsLocation.h"

#include "core/PlainFiles.h"
#include "core/SettingsFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kFileName = QStringLiteral("config.mvd");

QString inFolder(const QString &folder)
{
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + kFileName;
}

bool readable(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

} // namespace

SettingsLocation::SettingsLocation(QString programFolder, QString userFolder)
    : m_programPath(inFolder(programFolder)), m_userPath(inFolder(userFolder))
{
}

bool SettingsLocation::canHold(const QString &path)
{
    // Where the settings writer may write (through a link to a plain file
    // too), and, when the file is there, where it can be read back.
    if (!SettingsFile::canWrite(path))
        return false;
    const QFileInfo info(path);
    return !info.exists() || info.isReadable();
}

QString SettingsLocation::readPath() const
{
    // The program copy is used when it can be written, and when it is also readable if present.
    if (m_userPath.isEmpty() || canHold(m_programPath))
        return m_programPath;
    // Otherwise the user copy is read when it exists, or when the program copy is missing or
    // unreadable. Only an existing, readable but unwritable program copy is still read.
    if (FileExists(m_userPath) || !FileExists(m_programPath) || !readable(m_programPath))
        return m_userPath;
    return m_programPath;
}

QString SettingsLocation::write(const Settings &settings) const
{
    if (m_userPath.isEmpty())
        return SettingsFile::write(m_programPath, settings) ? m_programPath : QString();
    if (canHold(m_programPath) && SettingsFile::write(m_programPath, settings))
        return m_programPath;
    // Creates the user folder's whole path first. The result is the path written, or an empty
    // string when neither write succeeded.
    const bool written = QDir().mkpath(QFileInfo(m_userPath).absolutePath())
        && SettingsFile::write(m_userPath, settings);
    return written ? m_userPath : QString();
}
