// Search letters for Chinese text: the lower-case first letter of each
// character's pinyin ("微笑" -> "wx"). Latin letters (lower-cased) and digits
// are kept; everything else is dropped.
#pragma once

#include <QString>

#include <memory>

class PinyinInitials {
public:
    PinyinInitials();
    ~PinyinInitials();
    PinyinInitials(const PinyinInitials &) = delete;
    PinyinInitials &operator=(const PinyinInitials &) = delete;

    // False when ICU's Han-Latin transliteration is missing.
    bool isValid() const;
    QString of(const QString &text) const;

private:
    QString ofCharacters(const QString &text) const;

    struct Private;
    std::unique_ptr<Private> d;
};
