/*
 * Stores a column's texts back to back in one UTF-8 buffer with a list of end offsets; each text
 * starts where the one before it ends.
 */
#include "lookup/TextColumn.h"

QString TextColumn::at(int index) const
{
    if (index < 0 || index >= size())
        return {};
    // Example: the texts "ab" and "cde" give ends 2 and 5, so index 1 decodes bytes 2 up to 5.
    const qsizetype begin = index == 0 ? 0 : m_ends[index - 1];
    return QString::fromUtf8(m_bytes.constData() + begin, m_ends[index] - begin);
}

void TextColumn::append(const char *utf8, qsizetype length)
{
    m_bytes.append(utf8, length);
    m_ends.append(m_bytes.size());
}

void TextColumn::append(const QString &text)
{
    m_bytes.append(text.toUtf8());
    m_ends.append(m_bytes.size());
}

void TextColumn::append(const TextColumn &texts)
{
    const qsizetype offset = m_bytes.size();
    m_bytes.append(texts.m_bytes);
    m_ends.reserve(m_ends.size() + texts.m_ends.size());
    // The appended column's offsets are shifted by this buffer's former length, so they point into
    // the joined buffer.
    for (const qsizetype end : texts.m_ends)
        m_ends.append(offset + end);
}

void TextColumn::clear()
{
    m_bytes.clear();
    m_ends.clear();
}

QStringList TextColumn::toStringList() const
{
    QStringList texts;
    texts.reserve(size());
    for (int i = 0; i < size(); ++i)
        texts.append(at(i));
    return texts;
}
