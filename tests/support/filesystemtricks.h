#ifndef VEL_FILESYSTEMTRICKS_H
#define VEL_FILESYSTEMTRICKS_H

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <thread>
#include <unistd.h>

namespace VelTest {

/**
 * Limits the size of every file this process writes to @p bytes while it
 * lives: a write beyond it fails with EFBIG (SIGXFSZ is ignored meanwhile,
 * it would end the process). Pipes and the terminal are not limited, so the
 * test's own output is not affected.
 */
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        m_ok = getrlimit(RLIMIT_FSIZE, &m_previous) == 0;
        if (m_ok) {
            rlimit limit = m_previous;
            limit.rlim_cur = bytes;
            m_ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
    }
    ~FileSizeLimit()
    {
        if (m_ok)
            setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    bool isActive() const { return m_ok; }

private:
    rlimit m_previous {};
    void (*m_previousHandler)(int) = nullptr;
    bool m_ok = false;
};

/**
 * Makes a character device node at @p path with the numbers of a device of
 * the real /dev (1,3 is /dev/null, 1,7 is /dev/full), so that tests never
 * write to the real /dev. Needs root (CAP_MKNOD); false otherwise.
 */
inline bool makeCharDevice(const QString &path, unsigned major, unsigned minor)
{
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(major, minor)) == 0;
}

inline bool makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

/// The file type bits and device numbers of @p path, links not followed.
inline bool sameNode(const QString &path, mode_t type, dev_t rdev)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return (st.st_mode & S_IFMT) == type && (type != S_IFCHR || st.st_rdev == rdev);
}

/**
 * Reads everything written into the named pipe at @p path on a thread of
 * its own while it lives; finish() waits for the writer to close and
 * returns what arrived. A writer that never came is stood in for, so the
 * reader never waits forever.
 */
class FifoReader
{
public:
    explicit FifoReader(const QString &path)
        : m_path(QFile::encodeName(path))
        , m_thread([this] {
            const int fd = ::open(m_path.constData(), O_RDONLY);
            if (fd < 0) {
                m_done = true;
                return;
            }
            char buffer[4096];
            for (;;) {
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                m_data.append(buffer, int(n));
            }
            ::close(fd);
            m_done = true;
        })
    {
    }
    ~FifoReader() { finish(); }

    QByteArray finish()
    {
        if (m_thread.joinable()) {
            // Opening for writing without blocking succeeds once the reader
            // is waiting; closing at once ends its read if no writer came.
            for (int i = 0; i < 1000 && !m_done; ++i) {
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    ::close(fd);
                    break;
                }
                ::usleep(1000);
            }
            m_thread.join();
        }
        return m_data;
    }

private:
    QByteArray m_path;
    QByteArray m_data;
    std::atomic<bool> m_done { false };
    std::thread m_thread;
};

} // namespace VelTest

#endif
