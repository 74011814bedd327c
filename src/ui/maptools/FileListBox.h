// A list of the plain files of a folder (hidden files and folders left out),
// in name order. The main window keeps one, never shown, for the map folder;
// as it is never drawn, it holds the names alone and builds no list view.
#pragma once

#include <QStringList>
#include <QWidget>

class FileListBox : public QWidget {
    Q_OBJECT

public:
    explicit FileListBox(QWidget *parent = nullptr);

    // Lists the folder's files; a folder that cannot be read lists nothing.
    void setPath(const QString &folder);

    int ListCount() const { return int(m_names.size()); }
    // The name at an index; an index out of the list gives an empty text.
    QString List(int index) const { return m_names.value(index); }

private:
    QStringList m_names;
};
