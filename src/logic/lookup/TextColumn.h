// Texts one after another in one buffer of UTF-8 bytes, as a list holds the
// texts of one column: adding a text costs no allocation of its own, letting
// go of a hundred thousand costs two, and a text is made into a QString only
// when it is shown. Copies share the buffer until one of them changes.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TextColumn {
public:
    TextColumn() = default;

    int size() const { return int(m_ends.size()); }
    bool isEmpty() const { return m_ends.isEmpty(); }
    // The text at `index`; empty outside the column.
    QString at(int index) const;

    void append(const char *utf8, qsizetype length);
    void append(const QString &text);
    void append(const TextColumn &texts);
    void clear();

    QStringList toStringList() const;

private:
    QByteArray m_bytes;
    QList<qsizetype> m_ends; // where each text ends in m_bytes
};
