#include "maptools/MapCatalogue.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace MapCatalogue {

QString pictureFile(const QString &name)
{
    return QString::fromLatin1(kFolder) + QLatin1Char('/') + name + QStringLiteral(".gif");
}

QStringList unorderedMapNames(const QStringList &files)
{
    QStringList names;
    for (const QString &file : files) {
        // A name shorter than its four-character extension adds nothing.
        if (file.size() >= 4)
            names << file.left(file.size() - 4);
    }
    return names;
}

void sortInSystemOrder(QStringList &names)
{
    // Nothing to order: no collator is opened.
    if (names.size() < 2)
        return;
    // The system's alphabetical order, its text collation: on Linux that of
    // LC_ALL, LC_COLLATE or LANG, by ICU (pinyin under zh_CN, Latin first
    // under en_US, code points under C); on Windows, whose Qt is built
    // without ICU, Windows' own sorting. Names the collation takes as equal
    // keep the folder's order.
    const QCollator collator(QLocale::system().collation());
    std::stable_sort(names.begin(), names.end(), [&collator](const QString &a, const QString &b) {
        return collator.compare(a, b) < 0;
    });
}

QStringList mapNames(const QStringList &files)
{
    QStringList names = unorderedMapNames(files);
    sortInSystemOrder(names);
    return names;
}

} // namespace MapCatalogue
