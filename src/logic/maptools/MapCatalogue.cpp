#include "maptools/MapCatalogue.h"

#include "store/Collation.h"

#include <QByteArray>

#include <algorithm>
#include <utility>
#include <vector>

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

void sortByPinyin(QStringList &names)
{
    // Nothing to order: no collator is opened.
    if (names.size() < 2)
        return;
    // Kept in the order a Chinese reader expects, pinyin, by the program's
    // own collation (the database's): the list reads the same on every
    // system, whatever collation the system's Qt was built with. Each name
    // is compared in its UTF-8 form, made once.
    std::vector<std::pair<QByteArray, QString>> entries;
    entries.reserve(std::size_t(names.size()));
    for (QString &name : names)
        entries.emplace_back(name.toUtf8(), std::move(name));
    std::stable_sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
        return Collation::compare(a.first.constData(), int(a.first.size()), b.first.constData(),
                                  int(b.first.size()))
            < 0;
    });
    for (std::size_t i = 0; i < entries.size(); ++i)
        names[qsizetype(i)] = std::move(entries[i].second);
}

QStringList mapNames(const QStringList &files)
{
    QStringList names = unorderedMapNames(files);
    sortByPinyin(names);
    return names;
}

} // namespace MapCatalogue
