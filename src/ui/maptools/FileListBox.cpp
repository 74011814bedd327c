/*
 * Keeps the names of a folder's files that isPlainFile accepts, read in name order by setPath, for
 * a widget that draws nothing.
 */
#include "maptools/FileListBox.h"

#include "core/PlainFiles.h"

#include <QDir>

FileListBox::FileListBox(QWidget *parent) : QWidget(parent) {}

void FileListBox::setPath(const QString &folder)
{
    m_names.clear();
    const QDir dir(folder);
    const auto entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (isPlainFile(entry))
            m_names << entry.fileName();
    }
}
