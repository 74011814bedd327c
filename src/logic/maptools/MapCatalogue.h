// The catalogue of maps: what the files of the map folder list as.
#pragma once

#include <QStringList>

namespace MapCatalogue {

// The map folder, inside the program's folder.
constexpr char kFolder[] = "map";

// A map's picture inside the program's folder: "map/<name>.gif". The name is
// taken as it is.
QString pictureFile(const QString &name);

// The map names for the files of the map folder (names without the folder):
// each file's name less its last four characters, whatever its extension; a
// name shorter than four characters gives no entry. Sorted in the system's
// alphabetical order (its text collation), so that the order does not
// depend on the folder: on a Chinese system, pinyin.
QStringList mapNames(const QStringList &files);

// The two steps of mapNames: the names in the files' order, and that order
// made the system's (which opens the system's collator).
QStringList unorderedMapNames(const QStringList &files);
void sortInSystemOrder(QStringList &names);

} // namespace MapCatalogue
