#include "Fixtures.h"

#include "store/Connection.h"
#include "store/DatabaseKey.h"
#include "store/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include <sqlcipher/sqlite3.h>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

bool insert(Connection &db, const char *table, const std::vector<FixtureRow> &rows)
{
    for (const FixtureRow &row : rows) {
        QString placeholders;
        for (std::size_t i = 0; i < row.size(); ++i)
            placeholders += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
        sqlite3_stmt *statement = nullptr;
        const QByteArray sql =
            QStringLiteral("INSERT INTO %1 VALUES(%2)").arg(QLatin1String(table), placeholders).toUtf8();
        if (sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
            return false;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (row[i]) {
                const QByteArray value = row[i]->toUtf8();
                sqlite3_bind_text(statement, int(i) + 1, value.constData(), int(value.size()),
                                  SQLITE_TRANSIENT);
            }
        }
        const int rc = sqlite3_step(statement);
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE)
            return false;
    }
    return true;
}

} // namespace

bool writeFixtureDatabase(const QString &folder, const FixtureData &data)
{
    QString error;
    auto db = Schema::createDatabase(folder + QStringLiteral("/info.mvd"),
                                       DatabaseKey::password(), error);
    if (!db) {
        qWarning("fixture database: %s", qPrintable(error));
        return false;
    }
    // One transaction: a file written row by row would be synced row by row.
    return sqlite3_exec(db->handle(), "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK
        && insert(*db, "chat", data.chat) && insert(*db, "exam", data.exam)
        && insert(*db, "MapEmendation", data.mapEmendation)
        && sqlite3_exec(db->handle(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool replaceFixtureDatabase(const QString &folder, const FixtureData &data)
{
    // Beside the folder, so that the rename stays on one file system.
    const QString staging = folder + QStringLiteral(".new");
    QDir().mkpath(staging);
    const bool written = writeFixtureDatabase(staging, data);
    const QString from = staging + QStringLiteral("/info.mvd");
    const QString to = folder + QStringLiteral("/info.mvd");
#ifdef Q_OS_WIN
    // Windows' rename() never replaces a file.
    const bool renamed = written
        && MoveFileExW(QDir::toNativeSeparators(from).toStdWString().c_str(),
                       QDir::toNativeSeparators(to).toStdWString().c_str(),
                       MOVEFILE_REPLACE_EXISTING);
#else
    const bool renamed = written
        && std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
    QDir(staging).removeRecursively();
    return renamed;
}

int openHandles(const QString &path)
{
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    if (!descriptors.exists())
        return -1;
    const QString target = QFileInfo(path).canonicalFilePath();
    int count = 0;
    for (const QFileInfo &entry : descriptors.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (!target.isEmpty() && entry.symLinkTarget() == target)
            ++count;
    }
    return count;
}
