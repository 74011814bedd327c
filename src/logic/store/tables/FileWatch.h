// Whether info.mvd is still the file it was at the last look: the same path
// opened the same way, the same size, time of change and first page, and,
// while its time of change is recent, the same contents. A file replaced or
// changed between two looks is told by the second. Nothing keeps the file
// open between looks.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <cstddef>
#include <filesystem>

class FileWatch {
public:
    // One look at a file: opened for reading and its first page read; its
    // whole contents read at most once, when they are asked for.
    class Look {
    public:
        // `how` says how the file is opened (its kind and password): the
        // same path opened another way is another file.
        Look(const QString &path, const QString &how);

        bool isOpen() const { return m_open; }
        // The file's bytes, as they were at this look (only the first page of
        // a file larger than Jet's limit, Jet::kLargestFile).
        const QByteArray &wholeFile();

    private:
        friend class FileWatch;
        QFile m_file;
        bool m_open = false;
        QString m_how;
        qint64 m_size = -1;
        std::filesystem::file_time_type m_modified{};
        bool m_modifiedKnown = false;
        // Taken before the contents are read: a write after this moment
        // gets a later time of change, one before it is in what is read.
        std::filesystem::file_time_type m_lookedAt{};
        QByteArray m_head;
        QByteArray m_bytes;
        bool m_whole = false;
    };

    // Whether the file of `look` is the one of the last look, unchanged since.
    // When it is not, it is the file watched from now on.
    bool sameAsBefore(Look &look);

private:
    // Whether the file's time of change is far enough behind the look that
    // any later write would give it another.
    static bool settled(const Look &look);

    QString m_path;
    QString m_how;
    qint64 m_size = -1;
    std::filesystem::file_time_type m_modified{};
    QByteArray m_head;
    std::size_t m_contents = 0; // a digest of the whole file as it was read
    bool m_settled = false;     // the time of change alone tells a later write
};
