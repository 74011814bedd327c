/*
 * Makes search letters for text: of looks at each position for the longest entry of a fixed word
 * list starting there and uses its given letters, and passes the characters between matches to
 * ofCharacters, which takes the first Latin letter of ICU's transliteration of each Han character.
 * The transliterator is created once per object; when ICU cannot create it, Han characters yield
 * nothing and isValid reports false.
 */
#include "Pinyin.h"

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

namespace {

// Words whose characters ICU reads in another of their sounds than the one
// meant here (it reads 长 as zhang, 藏 as cang, 都 as dou, ...): their
// initials, for the common place names and words of the game's texts.
struct Word {
    const char16_t *text;
    const char *initials;
};
const Word kWords[] = {
    {u"长江", "cj"},   {u"长城", "cc"},   {u"长沙", "cs"},   {u"长春", "cc"},
    {u"长安", "ca"},   {u"长白山", "cbs"}, {u"长征", "cz"},   {u"长平", "cp"},
    {u"长恨歌", "chg"}, {u"长坂坡", "cbp"}, {u"重阳", "cy"},   {u"重庆", "cq"},
    {u"西藏", "xz"},   {u"首都", "sd"},   {u"都城", "dc"},   {u"都江堰", "djy"},
    {u"成都", "cd"},   {u"京都", "jd"},   {u"国都", "gd"},   {u"定都", "dd"},
    {u"迁都", "qd"},   {u"厦门", "xm"},   {u"银行", "yh"},   {u"乐山", "ls"},
    {u"音乐", "yy"},   {u"乐器", "yq"},   {u"乐府", "yf"},   {u"弹琴", "tq"},
    {u"地壳", "dq"},   {u"六安", "la"},   {u"单于", "cy"},   {u"会稽", "kj"},
    {u"尉迟", "yc"},   {u"可汗", "kh"},   {u"吐蕃", "tb"},   {u"龟兹", "qc"},
    {u"大月氏", "dyz"}, {u"朝鲜", "cx"},   {u"率领", "sl"},   {u"传记", "zj"},
};

} // namespace

struct PinyinInitials::Private {
    std::unique_ptr<icu::Transliterator> transliterator;
};

PinyinInitials::PinyinInitials() : d(new Private)
{
    UErrorCode status = U_ZERO_ERROR;
    // Latin-ASCII strips tone marks and Lower lower-cases, so the first a-z letter of the result
    // is the initial.
    d->transliterator.reset(icu::Transliterator::createInstance(
        icu::UnicodeString::fromUTF8("Han-Latin; Latin-ASCII; Lower"), UTRANS_FORWARD, status));
    if (U_FAILURE(status))
        d->transliterator.reset();
}

PinyinInitials::~PinyinInitials() = default;

bool PinyinInitials::isValid() const
{
    return d->transliterator != nullptr;
}

QString PinyinInitials::of(const QString &text) const
{
    QString initials;
    // Known words first, at each position the longest; then the characters
    // between them one by one.
    QString rest;
    for (int i = 0; i < text.size();) {
        const Word *found = nullptr;
        int foundLength = 0;
        for (const Word &word : kWords) {
            const QString w = QString::fromUtf16(word.text);
            // Every entry is tried; only a longer match replaces the one found, so among entries
            // of equal length the first listed wins.
            if (w.size() > foundLength && QStringView(text).mid(i).startsWith(w)) {
                found = &word;
                foundLength = int(w.size());
            }
        }
        if (found) {
            // Characters gathered since the last match are converted first, keeping the order: 在长江
            // gives the letter of 在, then cj.
            initials += ofCharacters(rest);
            rest.clear();
            initials += QLatin1String(found->initials);
            i += foundLength;
        } else {
            rest += text[i];
            ++i;
        }
    }
    return initials + ofCharacters(rest);
}

QString PinyinInitials::ofCharacters(const QString &text) const
{
    QString initials;
    // Split into code points so a Han character outside the BMP, held as two UTF-16 units, is one
    // character.
    const std::u32string codePoints = text.toStdU32String();
    for (const char32_t c : codePoints) {
        // ASCII: lower-case letters and digits kept, upper-case lowered, anything else dropped;
        // none of it reaches ICU.
        if (c < 0x80) {
            if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
                initials += QChar(char16_t(c));
            else if (c >= 'A' && c <= 'Z')
                initials += QChar(char16_t(c - 'A' + 'a'));
            continue;
        }
        UErrorCode status = U_ZERO_ERROR;
        // Characters of other scripts, and any non-ASCII character when the transliterator is
        // missing, are dropped.
        if (!d->transliterator || uscript_getScript(UChar32(c), &status) != USCRIPT_HAN)
            continue;
        icu::UnicodeString syllable{UChar32(c)};
        d->transliterator->transliterate(syllable);
        for (int i = 0; i < syllable.length(); ++i) {
            const char16_t letter = syllable.charAt(i);
            if (letter >= 'a' && letter <= 'z') {
                initials += QChar(letter);
                break;
            }
        }
    }
    return initials;
}
