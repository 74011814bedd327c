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
// name shorter than four characters gives no entry. Sorted the way a Chinese
// reader expects, by pinyin, so that the order does not depend on the folder.
QStringList mapNames(const QStringList &files);

// The two steps of mapNames: the names in the files' order, and that order
// made pinyin order (which opens a Chinese collator).
QStringList unorderedMapNames(const QStringList &files);
void sortByPinyin(QStringList &names);

} // namespace MapCatalogue
