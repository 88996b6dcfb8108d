//
//  W A R N I N G
//  -------------
//
// This file is not part of the VelBookmarks API. It is an implementation
// detail of the library and may change, or vanish, from one version to the
// next without notice.
//

#ifndef VELBOUNDEDLINEREADER_P_H
#define VELBOUNDEDLINEREADER_P_H

// Not part of the library's API: a private helper of its implementation.

#include <QByteArray>

class QIODevice;

/**
 * Reads a device line by line through one buffer, so that memory stays
 * bounded however long a line is. A line that does not fit is reported once
 * as too long and skipped whole, up to and including its line end, however
 * many reads that takes: its tail is never taken for a line of its own.
 */
class VelBoundedLineReader
{
public:
    enum Status {
        Line, ///< line() holds the next line, with its line end if it has one
        TooLong, ///< a line of @c maxLength bytes or more was skipped
        End, ///< the end of the device, or a read error
    };

    /**
     * Reads from @p device, which must be open. @p maxLength is the format's
     * choice: the most bytes a line may have, its line end included.
     */
    VelBoundedLineReader(QIODevice *device, int maxLength);

    Status readLine();
    /// The line of the last readLine() that returned Line.
    const char *data() const { return m_buffer.constData(); }
    int size() const { return m_length; }
    QByteArray line() const { return QByteArray(m_buffer.constData(), m_length); }

private:
    QIODevice *m_device;
    QByteArray m_buffer;
    int m_length = 0;
};

#endif
