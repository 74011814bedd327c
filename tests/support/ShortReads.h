// A device that hands out at most `step` bytes a read, as a pipe may: for
// readers that must not take one short read for the end of their input.
#pragma once

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstring>

class ShortReads : public QIODevice {
public:
    ShortReads(const QByteArray &data, qint64 step) : m_data(data), m_step(step)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *out, qint64 most) override
    {
        const qint64 n = std::min({most, m_step, qint64(m_data.size()) - m_at});
        std::memcpy(out, m_data.constData() + m_at, std::size_t(n));
        m_at += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_step;
    qint64 m_at = 0;
};
