// A list of the plain files of a folder (hidden files and folders left out),
// in name order. The main window keeps one, never shown, for the map folder.
#pragma once

#include <QListWidget>

class FileListBox : public QListWidget {
    Q_OBJECT

public:
    explicit FileListBox(QWidget *parent = nullptr);

    // Lists the folder's files; a folder that cannot be read lists nothing.
    void setPath(const QString &folder);

    int ListCount() const { return count(); }
    QString List(int index) const;
};
