/*
 * Fills a list widget with the names of a folder's plain files, leaving out names that start with
 * a dot and files reported hidden, and hands the names back by row.
 */
#include "FileListBox.h"

#include <QDir>

FileListBox::FileListBox(QWidget *parent) : QListWidget(parent) {}

void FileListBox::setPath(const QString &folder)
{
    clear();
    const QDir dir(folder);
    QStringList names;
    const auto entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (!entry.fileName().startsWith(QLatin1Char('.')) && !entry.isHidden())
            names << entry.fileName();
    }
    addItems(names);
}

QString FileListBox::List(int index) const
{
    const QListWidgetItem *entry = item(index);
    // A row outside the list gives an empty text.
    return entry ? entry->text() : QString();
}
