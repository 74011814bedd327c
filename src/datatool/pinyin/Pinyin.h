// Search letters for Chinese text: the lower-case first letter of the pinyin
// of each character, read as the words of the text are read ("银行" -> "yh",
// "行走" -> "xz"). Latin letters (lower-cased) and digits are kept;
// everything else is dropped.
//
// The text is cut into the words of a phrase list, choosing among all the
// ways to cut it the one whose words are together the most likely (so that
// "经济增长平稳" is 经济 增长 平稳, not 经济 增 长平 稳). Each word is read as
// the list reads it; a character outside every known word has its customary
// reading. The tables are the data tool's own (src/datatool/pinyin/readings/).
#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

class PinyinInitials {
public:
    // The tables are read once, at the first call, and kept.
    static const PinyinInitials &shared();

    PinyinInitials();
    PinyinInitials(const PinyinInitials &) = delete;
    PinyinInitials &operator=(const PinyinInitials &) = delete;

    // False when the tables of readings could not be read.
    bool isValid() const { return !m_characters.isEmpty() && !m_words.isEmpty(); }
    QString of(const QString &text) const;

    // The words that `of` reads the text as (runs of Chinese characters only).
    QStringList words(const QString &text) const;

private:
    struct Word {
        int cost = 0;           // ten times -ln of the word's probability
        QStringView initials;   // empty: those of its characters one by one
    };
    // Where the run of characters with a reading that starts at `start` ends.
    qsizetype runEnd(QStringView text, qsizetype start) const;
    QList<QStringView> segment(QStringView run) const;
    void appendInitials(QStringView word, QString &out) const;

    QString m_wordText; // the word table's text, which the views below point into
    QHash<char32_t, char> m_characters;
    QHash<QStringView, Word> m_words;
    int m_longestWord = 1;
    int m_unknownCost = 0;
};
