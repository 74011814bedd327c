#include "store/tables/FileWatch.h"

#include "store/jet/JetFile.h"

#include <QHash>

namespace {

// The first bytes of the file that every look reads.
constexpr int kPage = 4096;

// A file system's clock moves in steps (two seconds on FAT, a timer tick on
// others), so a file written twice within one step can keep its time of
// change. Until its time of change is this far behind the moment its
// contents were last looked at, the contents themselves are compared.
constexpr std::chrono::seconds kClockStep{2};

std::size_t digestOf(const QByteArray &bytes)
{
    return qHash(QByteArrayView(bytes), std::size_t(0x6d617273));
}

} // namespace

FileWatch::Look::Look(const QString &path, const QString &how) : m_file(path), m_how(how)
{
    m_open = m_file.open(QIODevice::ReadOnly);
    if (!m_open)
        return;
    m_lookedAt = std::filesystem::file_time_type::clock::now();
    // The time of change to the system's finest step (Qt's is milliseconds).
    std::error_code failed;
    const auto changed =
        std::filesystem::last_write_time(std::filesystem::path(path.toStdU16String()), failed);
    m_modifiedKnown = !failed;
    if (m_modifiedKnown)
        m_modified = changed;
    m_size = m_file.size();
    m_head = m_file.read(kPage);
}

const QByteArray &FileWatch::Look::wholeFile()
{
    if (!m_whole) {
        m_bytes = m_head;
        if (m_bytes.size() == kPage && m_size <= Jet::kLargestFile)
            m_bytes.append(m_file.readAll());
        m_whole = true;
    }
    return m_bytes;
}

bool FileWatch::settled(const Look &look)
{
    return look.m_modifiedKnown && look.m_modified + kClockStep < look.m_lookedAt;
}

bool FileWatch::sameAsBefore(Look &look)
{
    bool same = look.m_size == m_size && look.m_modified == m_modified
        && look.m_file.fileName() == m_path && look.m_how == m_how && look.m_head == m_head;
    if (same && !m_settled) {
        same = digestOf(look.wholeFile()) == m_contents;
        m_settled = same && settled(look);
    }
    if (!same) {
        m_path = look.m_file.fileName();
        m_how = look.m_how;
        m_size = look.m_size;
        m_modified = look.m_modified;
        m_head = look.m_head;
        m_contents = 0;
        // A settled file's time of change tells any later write: its
        // contents need no digest.
        m_settled = settled(look);
        if (!m_settled)
            m_contents = digestOf(look.wholeFile());
    }
    return same;
}
