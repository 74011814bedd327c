/*
 * Picks the correction after a map's MapEmendation look-up: the record-set overload turns the
 * outcome into a Found case, and the other overload picks the text.
 */
#include "maptools/MapScale.h"

#include "core/SettingsFile.h"
#include "store/Recordset.h"

namespace MapScale {

QString afterLookup(const QString &previous, Found found, const std::optional<QString> &rowText)
{
    switch (found) {
    case Found::NoAnswer:
        return previous;
    case Found::NoRow:
        return QString::fromLatin1(kWithoutRow);
    case Found::Row:
        if (rowText && SettingsFile::canHoldText(*rowText))
            return *rowText;
        return previous;
    }
    return previous;
}

QString afterLookup(const QString &previous, const Recordset *records)
{
    if (!records)
        return afterLookup(previous, Found::NoAnswer);
    // A record set at either end has no current row, so the map takes the default scale.
    if (records->isBOF() || records->isEOF())
        return afterLookup(previous, Found::NoRow);
    std::optional<QString> text;
    // A missing field leaves the text empty, which keeps the previous correction.
    if (const auto field = records->Fields(QStringLiteral("Emendation")))
        text = field->toText();
    return afterLookup(previous, Found::Row, text);
}

} // namespace MapScale
