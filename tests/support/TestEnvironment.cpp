#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

TestEnvironment::TestEnvironment() : folder(dir.path()) {}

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
    QFile file(programFile(name));
    QDir().mkpath(QFileInfo(file).path());
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

QByteArray TestEnvironment::readFile(const QString &name) const
{
    QFile file(programFile(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
