// mvdata: builds info.mvd from CSV sources, dumps it back to CSV, checks it,
// and shows the pinyin initials that a build makes of a text.
#include "commands/DataTool.h"
#include "store/DatabaseKey.h"
#include "pinyin/Pinyin.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <exception>
#include <new>

namespace {

// Prints the command forms to standard error and returns 2, an exit status kept apart from the 1
// that run gives when a command itself fails.
int usage()
{
    QTextStream(stderr)
        << "usage:\n"
           "  mvdata build <chat.csv> <exam.csv> <mapemendation.csv> <out/info.mvd>\n"
           "  mvdata build <info.mdb> <out/info.mvd>   (from a Jet 4.0 file)\n"
           "  mvdata dump <info.mvd> <folder>\n"
           "  mvdata check <info.mvd>    (its format, tables and rows; the SQLite and SQLCipher read with)\n"
           "dump and check read a Jet 4.0 file too.\n"
           "  mvdata initials    (each line of standard input: its pinyin initials)\n"
           "The password is MARSHVEIL_DB_PASSWORD when set, else the program's default.\n";
    return 2;
}

// The command is chosen by its first word together with the count of arguments, so a known word
// with the wrong count falls through to usage. Each branch returns 0 on success, or 1 after
// writing its error behind "mvdata: ".
int run(const QStringList &args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.isEmpty())
        return usage();
    // The password is read once, before dispatch; initials is the only command that never uses it.
    const QByteArray password = DatabaseKey::password();
    QString error;
    const QString &command = args[0];
    if (command == QLatin1String("build") && args.size() == 5) {
        if (!DataTool::build(args[1], args[2], args[3], args[4], password, error)) {
            err << "mvdata: " << error << '\n';
            return 1;
        }
        return 0;
    }
    // With only a source and an output, build takes the source as a Jet file.
    if (command == QLatin1String("build") && args.size() == 3) {
        if (!DataTool::buildFromJet(args[1], args[2], password, error)) {
            err << "mvdata: " << error << '\n';
            return 1;
        }
        return 0;
    }
    if (command == QLatin1String("dump") && args.size() == 3) {
        if (!DataTool::dump(args[1], args[2], password, error)) {
            err << "mvdata: " << error << '\n';
            return 1;
        }
        return 0;
    }
    if (command == QLatin1String("initials") && args.size() == 1) {
        const PinyinInitials &pinyin = PinyinInitials::shared();
        // The tables of readings are checked before any input is read, so a failure here reads
        // nothing from standard input.
        if (!pinyin.isValid()) {
            err << "mvdata: no tables of readings in mvdata\n";
            return 1;
        }
        QTextStream in(stdin);
        QString line;
        while (in.readLineInto(&line))
            out << pinyin.of(line) << '\n';
        return 0;
    }
    if (command == QLatin1String("check") && args.size() == 2) {
        QString report;
        // The report is written either way: to standard output when every table reads, to standard
        // error otherwise.
        const bool ok = DataTool::check(args[1], password, report);
        (ok ? out : err) << report;
        return ok ? 0 : 1;
    }
    return usage();
}

} // namespace

int main(int argc, char *argv[])
{
    // Any fault is told, never a silent abort; the data tool itself removes
    // what it had half written.
    try {
        QCoreApplication application(argc, argv);
        // mid(1) drops the program's own name, so args[0] is the command word.
        return run(QCoreApplication::arguments().mid(1));
    } catch (const std::bad_alloc &) {
        std::fputs("mvdata: out of memory\n", stderr);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "mvdata: %s\n", e.what());
    }
    // This is reached only after a caught exception, so every such fault exits with 1.
    return 1;
}
