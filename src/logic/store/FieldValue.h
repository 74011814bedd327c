// One column value of a record set's current row, as every store gives it.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// A null value is told apart from an empty text. A text's bytes belong to
// the record set: they stay valid until it moves to the next row or closes.
class FieldValue {
public:
    enum class Type : std::uint8_t { Null, Integer, Real, Text, Blob };

    FieldValue() = default;
    static FieldValue integer(std::int64_t v);
    static FieldValue real(double v);
    static FieldValue text(const char *utf8, int length, Type type = Type::Text);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    std::int64_t integerValue() const { return m_integer; }
    double realValue() const { return m_real; }

    // The value in its text form: texts as they are, numbers in the
    // program's general form (12.5 -> "12.5", 25 -> "25"). Nothing for null.
    std::optional<QString> toText() const;
    // The text form, or an empty text for null.
    QString toDisplayText() const;
    // A text's UTF-8 bytes where they lie (nothing for other types).
    const char *utf8() const { return m_type == Type::Text ? m_text : nullptr; }
    int utf8Length() const { return m_type == Type::Text ? m_length : 0; }

private:
    Type m_type = Type::Null;
    std::int64_t m_integer = 0;
    double m_real = 0.0;
    const char *m_text = nullptr;
    int m_length = 0;
};
