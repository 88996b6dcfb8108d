#include "velboundedlinereader_p.h"

#include <QIODevice>

VelBoundedLineReader::VelBoundedLineReader(QIODevice *device, int maxLength)
    : m_device(device)
    // readLine() keeps one byte of the buffer for a terminating NUL.
    , m_buffer(maxLength + 1, Qt::Uninitialized)
{
}

VelBoundedLineReader::Status VelBoundedLineReader::readLine()
{
    m_length = 0;
    const qint64 length = m_device->readLine(m_buffer.data(), m_buffer.size());
    if (length <= 0)
        return End;
    // A read fills the buffer only when the line does not fit; a shorter
    // piece without a line end is the device's last line.
    if (length < m_buffer.size() - 1 || m_buffer.at(int(length) - 1) == '\n') {
        m_length = int(length);
        return Line;
    }
    // Skip the rest of the over-long line, up to its line end or the end of
    // the device.
    for (;;) {
        const qint64 n = m_device->readLine(m_buffer.data(), m_buffer.size());
        if (n <= 0 || m_buffer.at(int(n) - 1) == '\n')
            return TooLong;
    }
}
