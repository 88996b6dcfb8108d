#ifndef VELCONFIG_H
#define VELCONFIG_H

#include <velbookmarks_export.h>

#include <QSharedPointer>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class VelConfigData;
class VelConfigGroup;

/**
 * A settings file in INI syntax, as QSettings writes it: "[Group]" headers,
 * "Key=value" lines, booleans as true/false, string lists comma-separated
 * with quoting where needed. Files written by hand in that syntax are read
 * as they would be by QSettings; text is UTF-8.
 *
 * A relative file name is looked up in a standard location: the user's file
 * lives in the writable folder of that location, and with CascadeConfig the
 * files of the same name in the location's other (system) folders supply
 * defaults for keys the user's file lacks. Writes only ever go to the user's
 * file. An absolute file name is used as it is, without cascading.
 *
 * Changes are written by sync() and, at the latest, when the last object on
 * the file goes away. Objects on the same file within one process see each
 * other's changes at once. A config object is meant for one thread.
 */
class VELBOOKMARKS_EXPORT VelConfig
{
public:
    /// How a file is opened.
    enum OpenFlag {
        SimpleConfig = 0x00, ///< the user's file alone
        CascadeConfig = 0x02, ///< the user's file over the system-wide files of the same name
        NoGlobals = CascadeConfig, ///< the mode the library opens its own settings in
    };
    /// A combination of OpenFlag values.
    Q_DECLARE_FLAGS(OpenFlags, OpenFlag)

    /**
     * Opens @p fileName (empty: the application name followed by "rc") in
     * the standard location @p type. A missing file reads as empty and is
     * created by the first write that reaches the disk.
     */
    explicit VelConfig(const QString &fileName = QString(), OpenFlags mode = NoGlobals,
                       QStandardPaths::StandardLocation type
                       = QStandardPaths::GenericConfigLocation);
    /// Writes pending changes when this is the last object on the file.
    virtual ~VelConfig();

    /// The file name as given.
    QString name() const;
    /// The full path of the user's file, the one that writes go to.
    QString filePath() const;
    /// The mode given at construction.
    OpenFlags openFlags() const;
    /// The standard location given at construction.
    QStandardPaths::StandardLocation locationType() const;

    /// The group @p name of this file; it need not exist yet.
    VelConfigGroup group(const QString &name) const;
    /// Whether any of the files has an entry in group @p name.
    bool hasGroup(const QString &name) const;
    /// The groups that hold entries, each once, in file order.
    QStringList groupList() const;
    /// Removes group @p name from the user's file; system-wide defaults still show.
    void deleteGroup(const QString &name);

    /**
     * Writes pending changes to the user's file (atomically) and picks up
     * changes other programs made meanwhile.
     * @return false when the file could not be written.
     */
    bool sync();
    /// Re-reads the files so that changes by other programs show; pending changes stay.
    void reparseConfiguration();

protected:
    /// A config object on the shared state @p data, for VelSharedConfig.
    explicit VelConfig(const QSharedPointer<VelConfigData> &data);

private:
    Q_DISABLE_COPY(VelConfig)
    const QSharedPointer<VelConfigData> d;
    friend class VelConfigGroup;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(VelConfig::OpenFlags)

/**
 * A config object shared process-wide: openConfig() with the same file name,
 * mode and location returns the same object as long as anyone holds it.
 */
class VELBOOKMARKS_EXPORT VelSharedConfig : public VelConfig
{
public:
    /// The handle openConfig() returns; the object lives as long as a handle does.
    typedef std::shared_ptr<VelSharedConfig> Ptr;

    /// The shared object on @p fileName in @p mode and location @p type, made on first use.
    static Ptr openConfig(const QString &fileName = QString(), OpenFlags mode = NoGlobals,
                          QStandardPaths::StandardLocation type
                          = QStandardPaths::GenericConfigLocation);
    /// Writes pending changes when this is the last object on the file.
    ~VelSharedConfig() override;

private:
    explicit VelSharedConfig(const QSharedPointer<VelConfigData> &data);
    Q_DISABLE_COPY(VelSharedConfig)
};

/**
 * One group of a config file. A light handle: copies refer to the same
 * group, and a group keeps its file open even after the VelConfig it came
 * from is gone. A default-constructed group is null: it reads defaults and
 * ignores writes.
 *
 * Group and key names must not contain "/", which the INI syntax reserves
 * for nesting.
 */
class VELBOOKMARKS_EXPORT VelConfigGroup
{
public:
    /// A null group.
    VelConfigGroup();
    /// The group @p name of @p config.
    VelConfigGroup(VelConfig *config, const QString &name);
    /// The group @p name of the shared @p config.
    VelConfigGroup(const VelSharedConfig::Ptr &config, const QString &name);
    /// A handle on the same group as @p other.
    VelConfigGroup(const VelConfigGroup &other);
    /// Makes this a handle on the same group as @p other.
    VelConfigGroup &operator=(const VelConfigGroup &other);
    /// Releases the handle; the file stays open while other handles remain.
    ~VelConfigGroup();

    /// False for a null group.
    bool isValid() const;
    /// The group's name.
    QString name() const;
    /// Whether the group holds any entry.
    bool exists() const;
    /// Whether any of the files has @p key in this group.
    bool hasKey(const QString &key) const;
    /// The keys of the group, each once, in file order.
    QStringList keyList() const;

    /**
     * The stored value of @p key converted to the type of @p aDefault, or
     * @p aDefault when the key is absent. A stored text that does not convert
     * (a boolean that reads neither true nor false, say) gives an invalid
     * variant. With an invalid @p aDefault the value comes as stored.
     */
    QVariant readEntry(const QString &key, const QVariant &aDefault) const;
    /// Booleans read "true"/"false", "1"/"0", "yes"/"no" or "on"/"off" in any
    /// case; anything else gives @p aDefault.
    bool readEntry(const QString &key, bool aDefault) const;
    /// The text stored for @p key, or @p aDefault when the key is absent.
    QString readEntry(const QString &key, const QString &aDefault) const;
    /// The text stored for @p key, or @p aDefault (UTF-8) when the key is absent.
    QString readEntry(const QString &key, const char *aDefault) const;
    /// The list stored for @p key, or @p aDefault when the key is absent.
    QStringList readEntry(const QString &key, const QStringList &aDefault) const;

    /**
     * A file path. A leading "~" or "$HOME" (alone or before "/") stands for
     * the home folder; nothing else is expanded.
     */
    QString readPathEntry(const QString &key, const QString &aDefault) const;

    /// Stores @p value for @p key in the user's file.
    void writeEntry(const QString &key, const QVariant &value);
    /// Stores @p value for @p key as "true" or "false".
    void writeEntry(const QString &key, bool value);
    /// Stores the text @p value for @p key.
    void writeEntry(const QString &key, const QString &value);
    /// Stores the text @p value (UTF-8) for @p key.
    void writeEntry(const QString &key, const char *value);
    /// Stores the list @p value for @p key.
    void writeEntry(const QString &key, const QStringList &value);
    /// Stores @p path as it is, for readPathEntry().
    void writePathEntry(const QString &key, const QString &path);

    /// Removes @p key from the user's file; a system-wide default still shows.
    void deleteEntry(const QString &key);
    /// Removes the whole group from the user's file; system-wide defaults still show.
    void deleteGroup();

    /// VelConfig::sync() of the file this group belongs to.
    bool sync();

private:
    QSharedPointer<VelConfigData> m_config;
    QString m_name;
    friend class VelConfig;
};

#endif
