#include "store/Recordset.h"

std::unique_ptr<Recordset> Recordset::open(std::unique_ptr<RowSource> source, QString &error)
{
    std::unique_ptr<Recordset> records(new Recordset);
    records->m_source = std::move(source);
    if (!records->step() && records->m_stepFailed) {
        // A first row that cannot be read is a failed query, not an empty one.
        error = records->m_stepError;
        return nullptr;
    }
    records->m_empty = records->m_atEnd;
    records->m_pending->records = records.get();
    return records;
}

Recordset::~Recordset()
{
    Close();
}

bool Recordset::step()
{
    bool failed = false;
    m_atEnd = !m_source->step(failed, m_stepError);
    m_stepFailed = failed;
    if (m_atEnd) {
        if (!m_count && !m_stepFailed)
            m_count = m_rowsRead;
        return false;
    }
    ++m_rowsRead;
    return true;
}

void Recordset::MoveNext()
{
    if (m_open && !m_atEnd)
        step();
}

bool Recordset::moveTo(long index)
{
    if (!m_open || m_empty || index < 0)
        return false;
    const std::optional<bool> there = m_source->moveTo(index);
    if (!there)
        return false;
    // Counted now (at no cost where rows are in memory): the count no
    // longer follows the rows passed.
    if (!m_count)
        m_count = m_source->count(m_countError);
    m_atEnd = !*there;
    m_stepFailed = false;
    m_rowsRead = *there ? index + 1 : index;
    return true;
}

long Recordset::RecordCount()
{
    if (!m_count && m_open && !m_atEnd)
        m_count = m_source->count(m_countError);
    return m_count.value_or(-1);
}

bool Recordset::letGoOfFile()
{
    return !m_open || m_source->readRestIntoMemory(m_keepBudget);
}

void Recordset::Close()
{
    if (!m_open)
        return;
    if (m_pending.use_count() > 1 && !m_pending->count) {
        // A status still waits for the count: it can only be taken now, and
        // the rows need not be kept for it.
        if (!m_count && !m_atEnd)
            m_count = m_source->countToEnd(m_countError);
        if (m_count)
            m_pending->count = *m_count;
        else
            m_pending->error = m_countError;
    }
    m_pending->records = nullptr;
    m_open = false;
    m_atEnd = true;
    m_source.reset();
}

int Recordset::columnIndex(const QString &name) const
{
    if (!m_source)
        return -1;
    const std::vector<QString> &names = m_source->names();
    for (std::size_t c = 0; c < names.size(); ++c) {
        if (names[c].compare(name, Qt::CaseInsensitive) == 0)
            return int(c);
    }
    return -1;
}

std::optional<FieldValue> Recordset::Fields(const QString &name) const
{
    const int column = columnIndex(name);
    if (column < 0)
        return std::nullopt;
    return Fields(column);
}

std::optional<FieldValue> Recordset::Fields(int column) const
{
    if (!m_open || m_atEnd || column < 0 || column >= columnCount())
        return std::nullopt;
    return m_source->field(column);
}
