#include "veldirwatch.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QSet>
#include <QTimer>

namespace {

// Events of one change (a replace by rename gives several on the file and on
// its folder, in no fixed order) arrive within a few milliseconds; they are
// folded into one report.
const int coalesceMs = 50;

// What a folder event is compared against: a folder changes for every file
// in it, and only a difference here means that this file changed.
struct Snapshot
{
    bool exists = false;
    qint64 size = -1;
    QDateTime modified;
    QDateTime metadataChanged;

    static Snapshot of(const QString &path)
    {
        Snapshot s;
        const QFileInfo info(path);
        s.exists = info.exists();
        if (s.exists) {
            s.size = info.size();
            s.modified = info.fileTime(QFileDevice::FileModificationTime);
            s.metadataChanged = info.fileTime(QFileDevice::FileMetadataChangeTime);
        }
        return s;
    }

    bool operator==(const Snapshot &o) const
    {
        return exists == o.exists && size == o.size && modified == o.modified
            && metadataChanged == o.metadataChanged;
    }
    bool operator!=(const Snapshot &o) const { return !(*this == o); }
};

struct Entry
{
    QString absolute; // what the watcher is given
    Snapshot last;
    bool fileEvent = false; // the file itself reported a change since the last check
};

QSet<QString> toSet(const QStringList &list)
{
    return QSet<QString>(list.cbegin(), list.cend());
}

QString nearestExistingFolder(const QString &absoluteFile)
{
    QString dir = QFileInfo(absoluteFile).absolutePath();
    while (!QFileInfo(dir).isDir()) {
        const QString up = QFileInfo(dir).absolutePath();
        if (up == dir)
            return QString();
        dir = up;
    }
    return dir;
}

} // namespace

class VelDirWatchPrivate
{
public:
    explicit VelDirWatchPrivate(VelDirWatch *q);

    void fileChanged(const QString &absolute);
    void directoryChanged();
    void check();
    void rearm(const QSet<QString> &refresh = QSet<QString>());

    VelDirWatch *const q;
    QFileSystemWatcher watcher;
    QTimer timer;
    QHash<QString, Entry> entries; // by the path as given
};

VelDirWatchPrivate::VelDirWatchPrivate(VelDirWatch *qq)
    : q(qq)
{
    // Children of the watch, so that moveToThread() takes them along.
    watcher.setParent(q);
    timer.setParent(q);
    timer.setSingleShot(true);
    timer.setInterval(coalesceMs);
    QObject::connect(&timer, &QTimer::timeout, q, [this] { check(); });
    QObject::connect(&watcher, &QFileSystemWatcher::fileChanged, q,
                     [this](const QString &path) { fileChanged(path); });
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, q,
                     [this](const QString &) { directoryChanged(); });
}

void VelDirWatchPrivate::fileChanged(const QString &absolute)
{
    for (Entry &entry : entries) {
        if (entry.absolute == absolute)
            entry.fileEvent = true;
    }
    directoryChanged();
}

void VelDirWatchPrivate::directoryChanged()
{
    // Not restarted by later events, so that a file written without pause
    // is still reported every few milliseconds.
    if (!timer.isActive())
        timer.start();
}

void VelDirWatchPrivate::check()
{
    QSet<QString> refresh;
    QList<QPair<QString, int>> reports; // 0 dirty, 1 created, 2 deleted
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        Entry &entry = it.value();
        const Snapshot now = Snapshot::of(entry.absolute);
        const bool fileEvent = entry.fileEvent;
        const bool changed = now != entry.last;
        entry.fileEvent = false;
        if (!now.exists) {
            if (entry.last.exists)
                reports.append({ it.key(), 2 });
        } else if (!entry.last.exists) {
            reports.append({ it.key(), 1 });
            refresh.insert(entry.absolute);
        } else if (fileEvent || changed) {
            reports.append({ it.key(), 0 });
            // The watch may sit on the inode that a rename just replaced, or
            // have been dropped with it: put it on the file now at the path.
            refresh.insert(entry.absolute);
        }
        entry.last = now;
    }
    rearm(refresh);

    // Signals last: a receiver may add or remove files.
    for (const auto &report : qAsConst(reports)) {
        switch (report.second) {
        case 0:
            Q_EMIT q->dirty(report.first);
            break;
        case 1:
            Q_EMIT q->created(report.first);
            break;
        default:
            Q_EMIT q->deleted(report.first);
            break;
        }
    }
}

void VelDirWatchPrivate::rearm(const QSet<QString> &refresh)
{
    QSet<QString> wantedFiles;
    QSet<QString> wantedDirs;
    for (const Entry &entry : qAsConst(entries)) {
        // The folder is always watched: it is what sees a file appear, and
        // what still sees a replacement when the file's own watch is lost.
        const QString dir = nearestExistingFolder(entry.absolute);
        if (!dir.isEmpty())
            wantedDirs.insert(dir);
        if (QFileInfo(entry.absolute).isFile())
            wantedFiles.insert(entry.absolute);
    }

    const QStringList files = watcher.files();
    for (const QString &file : files) {
        if (!wantedFiles.contains(file) || refresh.contains(file))
            watcher.removePath(file);
    }
    const QStringList dirs = watcher.directories();
    for (const QString &dir : dirs) {
        if (!wantedDirs.contains(dir))
            watcher.removePath(dir);
    }

    const QSet<QString> watchedFiles = toSet(watcher.files());
    for (const QString &file : qAsConst(wantedFiles)) {
        if (!watchedFiles.contains(file))
            watcher.addPath(file);
    }
    const QSet<QString> watchedDirs = toSet(watcher.directories());
    for (const QString &dir : qAsConst(wantedDirs)) {
        if (!watchedDirs.contains(dir))
            watcher.addPath(dir);
    }
}

VelDirWatch::VelDirWatch(QObject *parent)
    : QObject(parent)
    , d(new VelDirWatchPrivate(this))
{
}

VelDirWatch::~VelDirWatch() = default;

void VelDirWatch::addFile(const QString &path)
{
    if (path.isEmpty() || d->entries.contains(path))
        return;
    Entry entry;
    entry.absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    entry.last = Snapshot::of(entry.absolute);
    d->entries.insert(path, entry);
    d->rearm();
}

void VelDirWatch::removeFile(const QString &path)
{
    if (d->entries.remove(path))
        d->rearm();
}

bool VelDirWatch::contains(const QString &path) const
{
    return d->entries.contains(path);
}
