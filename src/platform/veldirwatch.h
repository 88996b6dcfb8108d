#ifndef VELDIRWATCH_H
#define VELDIRWATCH_H

#include <velbookmarks_export.h>

#include <QObject>
#include <QString>

#include <memory>

class VelDirWatchPrivate;

/**
 * Watches files for changes, creation and removal.
 *
 * A file may be watched before it exists: its nearest existing folder is
 * watched instead and created() follows when the file appears. A file that
 * another program replaces (written elsewhere, then renamed over it) stays
 * watched and the replacement is reported as dirty(). Bursts of events that
 * belong to one change are folded into one signal.
 *
 * Every signal carries the path exactly as it was given to addFile().
 * Notifications are delivered in the thread the watch lives in.
 */
class VELBOOKMARKS_EXPORT VelDirWatch : public QObject
{
    Q_OBJECT
public:
    /// A watch on nothing yet, owned by @p parent.
    explicit VelDirWatch(QObject *parent = nullptr);
    /// Stops every watch.
    ~VelDirWatch() override;

    /// Starts watching @p path; adding a watched path again changes nothing.
    void addFile(const QString &path);
    /// Stops watching @p path.
    void removeFile(const QString &path);
    /// Whether @p path, as given to addFile(), is being watched.
    bool contains(const QString &path) const;

Q_SIGNALS:
    /// The contents of @p path changed, or the file was replaced.
    void dirty(const QString &path);
    /// @p path came into existence.
    void created(const QString &path);
    /// @p path was removed.
    void deleted(const QString &path);

private:
    const std::unique_ptr<VelDirWatchPrivate> d;
    friend class VelDirWatchPrivate;
};

#endif
