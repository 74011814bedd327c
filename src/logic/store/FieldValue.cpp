/*
 * Builds column values through named constructors, each setting the type and one payload, and
 * turns them into text for display, with null giving nothing.
 */
#include "store/FieldValue.h"

#include "core/Numbers.h"

FieldValue FieldValue::integer(std::int64_t v)
{
    FieldValue f;
    f.m_type = Type::Integer;
    f.m_integer = v;
    return f;
}

FieldValue FieldValue::real(double v)
{
    FieldValue f;
    f.m_type = Type::Real;
    f.m_real = v;
    return f;
}

FieldValue FieldValue::text(const char *utf8, int length, Type type)
{
    FieldValue f;
    f.m_type = type;
    // Only the pointer is kept, not the bytes, so the value stays usable only while the caller's
    // buffer lives.
    f.m_text = utf8;
    f.m_length = length;
    return f;
}

std::optional<QString> FieldValue::toText() const
{
    switch (m_type) {
    case Type::Null:
        return std::nullopt;
    case Type::Integer:
        return QString::number(m_integer);
    case Type::Real:
        return Numbers::formatGeneral(m_real);
    case Type::Text:
    case Type::Blob:
        return QString::fromUtf8(m_text, m_length);
    }
    return std::nullopt;
}

QString FieldValue::toDisplayText() const
{
    return toText().value_or(QString());
}
