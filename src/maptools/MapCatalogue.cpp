#include "MapCatalogue.h"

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

void sortByPinyin(QStringList &names)
{
    // Nothing to order: no collator is opened.
    if (names.size() < 2)
        return;
    // Kept in the order a Chinese reader expects: pinyin.
    QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
    std::sort(names.begin(), names.end(), collator);
}

QStringList mapNames(const QStringList &files)
{
    QStringList names = unorderedMapNames(files);
    sortByPinyin(names);
    return names;
}

} // namespace MapCatalogue
