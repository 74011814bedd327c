/*
 * Builds repeatable benchmark databases. benchRows draws chat and exam rows from a fixed-seed
 * generator, and fill writes them into an open SQLite handle. The folder and make functions choose
 * where each file lives and which form it takes: SQLCipher format 4 or 3, plain, Jet, or made by
 * hand. Each one skips the work when its file already exists. Since the seed is fixed, every form
 * holds the same rows for a given count, and a smaller count's rows are a prefix of a larger
 * one's.
 */
#include "BenchData.h"

#include "Fixtures.h"

#include "store/sqlite/SqliteCollation.h"
#include "store/sqlite/Connection.h"
#include "store/DatabaseKey.h"
#include "store/sqlite/CipherKey.h"
#include "store/sqlite/SqliteSchema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <random>

#include <sqlcipher/sqlite3.h>

namespace {

// randomText appends a character and its initial together, so the i-th letter of `initials` always
// belongs to the i-th character of `text`.
struct Syllable {
    const char16_t *character;
    char initial;
};

// Many initials repeat, so a search by initials matches many rows. The pick range comes from
// std::size, so entries can be added without other changes.
const Syllable kSyllables[] = {
    {u"挥", 'h'}, {u"手", 's'}, {u"鞠", 'j'}, {u"躬", 'g'}, {u"大", 'd'}, {u"笑", 'x'},
    {u"跳", 't'}, {u"舞", 'w'}, {u"抱", 'b'}, {u"拳", 'q'}, {u"行", 'x'}, {u"礼", 'l'},
    {u"哭", 'k'}, {u"泣", 'q'}, {u"生", 's'}, {u"气", 'q'}, {u"坐", 'z'}, {u"下", 'x'},
    {u"睡", 's'}, {u"觉", 'j'}, {u"吃", 'c'}, {u"饭", 'f'}, {u"喝", 'h'}, {u"茶", 'c'},
    {u"唱", 'c'}, {u"歌", 'g'}, {u"飞", 'f'}, {u"吻", 'w'}, {u"鼓", 'g'}, {u"掌", 'z'},
    {u"叹", 't'}, {u"息", 'x'}, {u"摇", 'y'}, {u"头", 't'}, {u"点", 'd'}, {u"赞", 'z'},
    {u"拍", 'p'}, {u"肩", 'j'}, {u"握", 'w'}, {u"指", 'z'}, {u"天", 't'}, {u"地", 'd'},
    {u"朝", 'c'}, {u"代", 'd'}, {u"江", 'j'}, {u"河", 'h'}, {u"湖", 'h'}, {u"海", 'h'},
    {u"山", 's'}, {u"水", 's'}, {u"国", 'g'}, {u"家", 'j'}, {u"人", 'r'}, {u"物", 'w'},
    {u"是", 's'}, {u"谁", 's'}, {u"哪", 'n'}, {u"里", 'l'}, {u"什", 's'}, {u"么", 'm'},
    {u"年", 'n'}, {u"月", 'y'}, {u"文", 'w'}, {u"字", 'z'}, {u"诗", 's'}, {u"词", 'c'},
};

struct Text {
    QString text;
    QString initials;
};

// Both bounds are inclusive: (2, 5) yields 2 to 5 characters and the same number of initials. The
// caller's engine is shared, so the order of calls decides every result.
Text randomText(std::mt19937 &random, int minLength, int maxLength)
{
    std::uniform_int_distribution<int> length(minLength, maxLength);
    std::uniform_int_distribution<int> pick(0, int(std::size(kSyllables)) - 1);
    Text t;
    const int n = length(random);
    for (int i = 0; i < n; ++i) {
        const Syllable &s = kSyllables[pick(random)];
        t.text += QString::fromUtf16(s.character);
        t.initials += QLatin1Char(s.initial);
    }
    return t;
}

// The rows of every generated database, in the order they are written.
FixtureData benchRows(int rows)
{
    // A fresh engine with a fixed seed makes every call return identical rows. Files already on
    // disk are never rewritten, so they must be deleted after the generation changes.
    std::mt19937 random(20261213);
    FixtureData data;
    data.chat.reserve(std::size_t(rows));
    data.exam.reserve(std::size_t(rows));
    for (int i = 0; i < rows; ++i) {
        const Text name = randomText(random, 2, 5);
        // The fields are in table column order, matching the positional INSERT in fill. "/a<i>"
        // differs for every row.
        data.chat.push_back({name.text, QStringLiteral("/a%1").arg(i), name.initials});
        const Text question = randomText(random, 8, 20);
        // The answer is drawn after the question, and its initials are dropped. Reordering these
        // draws changes every later row.
        data.exam.push_back(
            {question.text + QStringLiteral("？"), randomText(random, 2, 6).text, question.initials});
    }
    return data;
}

// One transaction wraps every insert, and each statement is prepared once. sqlite3_reset lets a
// statement be stepped again with new bindings.
void fill(sqlite3 *db, int rows)
{
    const FixtureData data = benchRows(rows);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *chat = nullptr;
    sqlite3_stmt *exam = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO chat VALUES(?,?,?)", -1, &chat, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO exam VALUES(?,?,?)", -1, &exam, nullptr);
    auto bind = [](sqlite3_stmt *st, int column, const QString &value) {
        const QByteArray utf8 = value.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because `utf8` is destroyed when the
        // lambda returns.
        sqlite3_bind_text(st, column, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    };
    auto insert = [&](sqlite3_stmt *st, const FixtureRow &row) {
        for (int c = 0; c < 3; ++c)
            bind(st, c + 1, *row[std::size_t(c)]);
        sqlite3_step(st);
        sqlite3_reset(st);
    };
    for (int i = 0; i < rows; ++i) {
        insert(chat, data.chat[std::size_t(i)]);
        insert(exam, data.exam[std::size_t(i)]);
    }
    sqlite3_finalize(chat);
    sqlite3_finalize(exam);
    // ANALYZE runs after the commit and collects the table and index statistics the query planner
    // uses.
    sqlite3_exec(db, "COMMIT; ANALYZE;", nullptr, nullptr, nullptr);
}

// The program's tables, as the data tool makes them, on a file made here.
void createTables(sqlite3 *db)
{
    // sqlite3_exec runs each statement of the joined script in turn.
    sqlite3_exec(db, SqliteSchema::createStatements().toUtf8().constData(), nullptr, nullptr,
                 nullptr);
}

} // namespace

// Each format and size gets its own directory. For example, 10000 rows in format 4 gives
// "marshveil-bench-sqlcipher4-10000" under the temporary folder.
QString benchFolder(int rows, bool format3)
{
    const QString folder = QDir::temp().filePath(
        QStringLiteral("marshveil-bench-sqlcipher%1-%2").arg(format3 ? 3 : 4).arg(rows));
    QDir().mkpath(folder);
    return folder;
}

QString benchJetFolder(int rows)
{
    // This is a sibling of the format-4 folder, named with a "-jet" suffix.
    const QString folder = benchFolder(rows) + QStringLiteral("-jet");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/info.mvd");
    if (!QFile::exists(path)) {
        writeJetFixtureFile(path, benchRows(rows));
        // A player's file was written long before the program reads it; one
        // written a moment ago has its contents compared at every query.
        QFile file(path);
        // The file must be open for setFileTime to work. The time is set one hour back.
        if (file.open(QIODevice::ReadWrite))
            file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                             QFileDevice::FileModificationTime);
    }
    return folder;
}

QString benchHandMadeFolder(int rows)
{
    const QString folder = benchFolder(rows) + QStringLiteral("-by-hand");
    QDir().mkpath(folder);
    if (!QFile::exists(folder + QStringLiteral("/info.mvd")))
        writeHandMadeDatabase(folder, benchRows(rows), HandMadeTables::Indexed);
    return folder;
}

void makeBenchDatabaseFormat3(const QString &folder, int rows)
{
    const QString path = folder + QStringLiteral("/info.mvd");
    if (QFile::exists(path))
        return;
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    // The x'…' form hands SQLCipher the raw key in hex.
    const QByteArray key = "x'" + CipherKey::rawKeyHex(DatabaseKey::password()) + "'";
    sqlite3_key(db, key.constData(), int(key.size()));
    sqlite3_exec(db, "PRAGMA cipher_compatibility = 3; PRAGMA cipher_page_size = 8192;", nullptr,
                 nullptr, nullptr);
    SqliteCollation::registerOn(db);
    createTables(db);
    fill(db, rows);
    sqlite3_close(db);
}

void makeBenchDatabase(const QString &folder, int rows, bool plain)
{
    // The plain file sits beside info.mvd in the same folder, so one folder can hold both.
    const QString path = folder + (plain ? QStringLiteral("/plain.db") : QStringLiteral("/info.mvd"));
    if (QFile::exists(path))
        return;
    QString error;
    if (!plain) {
        auto db = SqliteSchema::createDatabase(path, DatabaseKey::password(), error);
        // When createDatabase returns null, no rows are written.
        if (db)
            fill(db->handle(), rows);
        return;
    }
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    SqliteCollation::registerOn(db);
    createTables(db);
    fill(db, rows);
    sqlite3_close(db);
}
