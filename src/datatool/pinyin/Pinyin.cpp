/*
 * Loads two reading tables from Qt resources into one shared instance, then turns text into search
 * letters. runEnd() marks runs of non-ASCII characters that have a reading, and segment() cuts
 * each run into the cheapest sequence of words by dynamic programming. appendInitials() then
 * writes each word's letters, from the word table when it gives them and otherwise character by
 * character. of() also keeps ASCII letters and digits and drops everything else, while words()
 * returns only the cut words. The keys and initials of m_words are views into m_wordText, so that
 * string must stay unchanged while m_words is used.
 */
#include "pinyin/Pinyin.h"

#include "store/text/Ascii.h"

#include <QFile>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// An unreadable resource gives an empty table, which isValid() then reports.
QString readResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The code point at text[i], moving i past it (a surrogate pair is one).
char32_t nextCodePoint(QStringView text, qsizetype &i)
{
    const QChar c = text[i++];
    if (c.isHighSurrogate() && i < text.size() && text[i].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[i++]);
    return c.unicode();
}

// Empty lines and lines starting with # are skipped in both tables.
bool isLineStart(QStringView line)
{
    return !line.isEmpty() && !line.startsWith(QLatin1Char('#'));
}

} // namespace

// A function-local static, built once on the first call; C++ makes that initialisation happen once
// even when several threads call.
const PinyinInitials &PinyinInitials::shared()
{
    static const PinyinInitials instance;
    return instance;
}

PinyinInitials::PinyinInitials()
{
    // characters.txt: "<letter> <characters>" per line.
    const QString characters = readResource(QStringLiteral(":/readings/characters.txt"));
    for (const QStringView line : QStringView(characters).split(QLatin1Char('\n'))) {
        // Lines other than letter, space and at least one character are ignored; a character
        // listed again takes the later line's letter.
        if (!isLineStart(line) || line.size() < 3 || line[1] != QLatin1Char(' '))
            continue;
        const char letter = char(line[0].unicode());
        const QStringView list = line.mid(2);
        for (qsizetype i = 0; i < list.size();)
            m_characters.insert(nextCodePoint(list, i), letter);
    }

    // words.txt: "<word> <cost>[ <initials>]" per line.
    m_wordText = readResource(QStringLiteral(":/readings/words.txt"));
    // At most one entry per line, so the line count is enough room.
    m_words.reserve(m_wordText.count(QLatin1Char('\n')));
    int highest = 0;
    for (const QStringView line : QStringView(m_wordText).split(QLatin1Char('\n'))) {
        if (!isLineStart(line))
            continue;
        const auto parts = line.split(QLatin1Char(' '));
        if (parts.size() < 2)
            continue;
        Word word;
        // A cost that is not a number reads as 0.
        word.cost = parts[1].toInt();
        if (parts.size() > 2)
            word.initials = parts[2];
        // A repeated word keeps the later line's entry.
        m_words.insert(parts[0], word);
        highest = std::max(highest, word.cost);
        m_longestWord = std::max(m_longestWord, int(parts[0].size()));
    }
    // A character no word holds is less likely than the rarest word.
    m_unknownCost = highest + 50;
}

// Example: if 银行 costs 40 and neither 银 nor 行 is listed, one word totals 40 and two single
// characters total 2 × m_unknownCost. m_unknownCost is at least 50 above every cost, so the word
// wins.
QList<QStringView> PinyinInitials::segment(QStringView run) const
{
    // best[i]: the lowest total cost of words covering run[0, i); from[i]:
    // where the last of those words starts. Costs are -ln of probabilities,
    // so the lowest sum is the most likely cut.
    const qsizetype n = run.size();
    std::vector<long> best(std::size_t(n + 1), std::numeric_limits<long>::max());
    std::vector<qsizetype> from(std::size_t(n + 1), 0);
    best[0] = 0;
    for (qsizetype start = 0; start < n; ++start) {
        // A start that no cut reaches is skipped, so max is never added to and cannot overflow.
        if (best[std::size_t(start)] == std::numeric_limits<long>::max())
            continue;
        // One character (a surrogate pair is one) is always a way forward.
        qsizetype one = start;
        nextCodePoint(run, one);
        one -= start;
        // Tries lengths from one whole character up to the longest listed word, never past the
        // run's end.
        for (qsizetype length = one; length <= m_longestWord && start + length <= n; ++length) {
            const auto found = m_words.constFind(run.mid(start, length));
            long cost;
            if (found != m_words.constEnd())
                cost = found->cost;
            else if (length == one)
                cost = m_unknownCost;
            else
                continue;
            const long total = best[std::size_t(start)] + cost;
            const auto end = std::size_t(start + length);
            // On a tie the earlier start, i.e. the longer last word, stays.
            if (total < best[end]) {
                best[end] = total;
                from[end] = start;
            }
        }
    }
    QList<QStringView> words;
    // Single characters reach every code-point boundary, so walking from[] back from n always
    // lands on 0.
    for (qsizetype end = n; end > 0; end = from[std::size_t(end)])
        words.append(run.mid(from[std::size_t(end)], end - from[std::size_t(end)]));
    std::reverse(words.begin(), words.end());
    return words;
}

void PinyinInitials::appendInitials(QStringView word, QString &out) const
{
    const auto found = m_words.constFind(word);
    // The word table's initials take precedence over the letters of the word's characters.
    if (found != m_words.constEnd() && !found->initials.isEmpty()) {
        out += found->initials;
        return;
    }
    for (qsizetype i = 0; i < word.size();) {
        // A character with no letter (value() gives 0) adds nothing.
        const char letter = m_characters.value(nextCodePoint(word, i), 0);
        if (letter)
            out += QLatin1Char(letter);
    }
}

qsizetype PinyinInitials::runEnd(QStringView text, qsizetype start) const
{
    qsizetype end = start;
    while (end < text.size()) {
        qsizetype next = end;
        const char32_t c = nextCodePoint(text, next);
        // ASCII ends a run even if the character table lists it, leaving it to of()'s letter and
        // digit rule.
        if (c < 0x80 || !m_characters.contains(c))
            break;
        end = next;
    }
    return end;
}

QStringList PinyinInitials::words(const QString &text) const
{
    QStringList list;
    const QStringView view(text);
    for (qsizetype i = 0; i < view.size();) {
        const qsizetype end = runEnd(view, i);
        // Characters outside any run are skipped one code unit at a time.
        if (end == i) {
            ++i;
            continue;
        }
        for (const QStringView word : segment(view.mid(i, end - i)))
            list << word.toString();
        i = end;
    }
    return list;
}

QString PinyinInitials::of(const QString &text) const
{
    QString initials;
    const QStringView view(text);
    for (qsizetype i = 0; i < view.size();) {
        // Example: "A1-b" gives a1b: the letters are folded to lower case, the digit is kept and
        // the hyphen is dropped.
        const char16_t c = view[i].unicode();
        if (c < 0x80) {
            const auto small = char16_t(Ascii::fold(c));
            if ((small >= 'a' && small <= 'z') || (c >= '0' && c <= '9'))
                initials += QChar(small);
            ++i;
            continue;
        }
        const qsizetype end = runEnd(view, i);
        if (end == i) {
            ++i; // punctuation and other signs: dropped
            continue;
        }
        for (const QStringView word : segment(view.mid(i, end - i)))
            appendInitials(word, initials);
        i = end;
    }
    return initials;
}
