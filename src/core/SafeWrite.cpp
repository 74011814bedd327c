#include "SafeWrite.h"

#include <QSaveFile>

bool writeWholeFile(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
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
