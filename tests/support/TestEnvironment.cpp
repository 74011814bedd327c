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

bool TestFrameSource::ask(QObject *window)
{
    asked.emplace_back(window);
    if (window->property("visible").toBool())
        ++askedWhileShown;
    // A new window may take the place in memory of one destroyed.
    m_stated.erase(window);
    if (states && answer)
        m_stated[window] = *answer;
    return states;
}

std::optional<QMargins> TestFrameSource::read(QObject *window, int)
{
    const auto it = m_stated.find(window);
    if (it == m_stated.end())
        return std::nullopt;
    return it->second;
}

void TestFrameSource::watch(QObject *window, std::function<void(const QMargins &)> stated)
{
    m_watchers.emplace_back(window, std::move(stated));
}

void TestFrameSource::state(QObject *window, const QMargins &frame)
{
    m_stated[window] = frame;
    // A copy: a watcher may move or close its window.
    const auto watchers = m_watchers;
    for (const auto &[watched, stated] : watchers) {
        if (watched && watched == window)
            stated(frame);
    }
}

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
