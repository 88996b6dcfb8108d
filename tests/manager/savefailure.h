#ifndef SAVEFAILURE_H
#define SAVEFAILURE_H

// Ways to make a save fail, and a recorder of the library's log messages.
// Each failure test program reports its first failure in its own way, since
// only the first failed save of a process is reported.

#include "logrecorder.h"
#include "testsupport.h"

#include <QDir>
#include <QMutex>
#include <QStringList>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace SaveFailure {

/// A path below a regular file: neither the folder nor the file can be made,
/// whoever runs the test.
inline QString unwritablePath(const QTemporaryDir &dir, const QString &name)
{
    const QString blocker = dir.filePath(name + QStringLiteral("-blocker"));
    VelTest::writeFile(blocker, "not a folder");
    return blocker + QStringLiteral("/bookmarks.xml");
}

#ifdef Q_OS_UNIX
/// Makes every write beyond @p bytes fail (EFBIG) while it lives: a disk that
/// fills up in the middle of a save.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    bool isActive() const { return m_active; }

private:
    rlimit m_previous {};
    void (*m_previousHandler)(int) = nullptr;
    bool m_active = false;
};
#endif

} // namespace SaveFailure

#endif
