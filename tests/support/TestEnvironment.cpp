#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

namespace {

void writeWhole(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QDir().mkpath(QFileInfo(file).path());
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

QByteArray readWhole(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TestEnvironment::TestEnvironment()
    : folder(dir.path()), userFolder(userDir.filePath(QStringLiteral("Marshveil")))
{
}

void TestEnvironment::clearClipboard()
{
    clipboard.reset();
    ++clipboardClears;
}

void TestEnvironment::setClipboardText(const QString &text)
{
    clipboard = text;
}

void TestEnvironment::writeFile(const QString &name, const QByteArray &content) const
{
    writeWhole(programFile(name), content);
}

QByteArray TestEnvironment::readFile(const QString &name) const
{
    return readWhole(programFile(name));
}

QString TestEnvironment::userFile(const QString &name) const
{
    return userFolder + QLatin1Char('/') + name;
}

void TestEnvironment::writeUserFile(const QString &name, const QByteArray &content) const
{
    writeWhole(userFile(name), content);
}

QByteArray TestEnvironment::readUserFile(const QString &name) const
{
    return readWhole(userFile(name));
}

void TestEnvironment::installSampleData(bool maps) const
{
    QFile::copy(QStringLiteral(MARSHVEIL_SAMPLE_DATABASE), programFile(QStringLiteral("info.mvd")));
    if (!maps)
        return;
    QDir().mkpath(programFile(QStringLiteral("map")));
    const QDir source(QStringLiteral(MARSHVEIL_SAMPLE_MAPS));
    for (const QString &name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), programFile(QStringLiteral("map/") + name));
}
