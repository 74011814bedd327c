// One open connection to an SQLite database file: an SQLCipher store opened
// with its key (open), or, for tests and fuzzing, a plain SQLite file without
// one (openPlain).
//
// A file to read may come from anyone (players pass info.mvd around, and
// its password is in every copy of the program), so reading goes through a
// hardened connection: the file is opened read-only and unchanging, no
// statement can write, the schema is not trusted (no triggers, no views,
// no functions with side effects, no ATTACH, no extensions), b-tree cells
// are checked as they are read, and lengths, statement sizes and SQLite's
// memory are bounded far above what a real info.mvd needs. A crafted file
// gives an error, never a crash, a hang or a write.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

struct sqlite3;

class Connection {
public:
    // How the file is encrypted: SQLCipher 4's settings (what the data tool
    // writes), SQLCipher 3's (files made before), or not at all (a plain
    // SQLite file, opened by openPlain only).
    enum class Format { Four, Three, Plain };

    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens an existing file (a missing one is an error, never a new empty
    // database) with the raw key given as 64 hex digits, and registers the
    // program's collation: for reading, through the hardened connection,
    // in the 4 format or, when that fails, the 3 format. With `create`, for
    // the data tool: a new file, written in the 4 format. On failure returns
    // nothing and sets `error`.
    static std::shared_ptr<Connection> open(const QString &path, const QByteArray &rawKeyHex,
                                            QString &error, bool create = false);

    // A plain, unencrypted SQLite file through the same hardened read-only
    // connection, without a key: what a crafted file meets past SQLCipher's
    // page checks, for tests and fuzzing. The program never opens one.
    static std::shared_ptr<Connection> openPlain(const QString &path, QString &error);

    sqlite3 *handle() const { return m_db; }
    Format format() const { return m_format; }
    // How many connections of this process are open now.
    static int openCount() { return s_open; }
    QString lastError() const;

    // Runs a statement that returns no rows (or whose rows are not wanted);
    // `parameters` are bound in order as text.
    bool execute(const QString &sql, const QStringList &parameters, QString &error);

    // The SQLite and SQLCipher that this program runs, as
    // "SQLite 3.46.1, SQLCipher 4.6.1 community".
    static QString libraryVersions();

    // The most memory SQLite may hold in this process once a file has been
    // opened for reading.
    static constexpr long long kHeapLimit = 128LL * 1024 * 1024;

private:
    Connection(sqlite3 *db, Format format) : m_db(db), m_format(format) { ++s_open; }
    sqlite3 *m_db;
    Format m_format;
    static inline int s_open = 0;
};
