#include "velconfig.h"

#include "velbookmarks_debug_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>

#include <map>
#include <vector>

// One open file family: the user's file, where every write goes, and the
// read-only system-wide files under it. Shared by the VelConfig and all its
// groups, so a group outlives the object it was taken from.
class VelConfigData
{
public:
    VelConfigData(const QString &fileName, VelConfig::OpenFlags flags,
                  QStandardPaths::StandardLocation location);

    // The file that holds @p fullKey, the user's first; null when none does.
    QSettings *holder(const QString &fullKey) const;
    QStringList childKeys(const QString &group) const;
    bool sync();

    QString name;
    VelConfig::OpenFlags mode;
    QStandardPaths::StandardLocation type;
    QString path;
    std::unique_ptr<QSettings> user;
    std::vector<std::unique_ptr<QSettings>> defaults;
};

namespace {

std::unique_ptr<QSettings> openIni(const QString &path)
{
    // QSettings reads the file as soon as it is made, and reading a named
    // pipe waits for a writer, for ever if none comes; a device may never
    // end. Such a name stands for an empty file that cannot be written
    // (sync() then reports the failure). A link to a regular file is fine.
    const QFileInfo info(path);
    const bool special = info.exists() && !info.isFile() && !info.isDir();
    if (special)
        qCWarning(VELBOOKMARKS_LOG)
            << "Settings file is not a regular file, not read; defaults apply:" << path;
    std::unique_ptr<QSettings> settings(
        new QSettings(special ? QString() : path, QSettings::IniFormat));
    // Without a codec QSettings reads hand-written UTF-8 as Latin-1.
    settings->setIniCodec("UTF-8");
    settings->setFallbacksEnabled(false);
    return settings;
}

QString fullKey(const QString &group, const QString &key)
{
    return group.isEmpty() ? key : group + QLatin1Char('/') + key;
}

void appendUnique(QStringList &list, const QStringList &more)
{
    for (const QString &item : more) {
        if (!list.contains(item))
            list.append(item);
    }
}

// QSettings hands back what it parsed: a QString, a QStringList when an
// unquoted value holds commas, an invalid variant for "@Invalid()" (the form
// of an empty list), or the typed value when this process wrote it.
bool parseBool(const QVariant &raw, bool *ok)
{
    *ok = true;
    switch (raw.userType()) {
    case QMetaType::Bool:
        return raw.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return raw.toLongLong() != 0;
    case QMetaType::QString: {
        const QString text = raw.toString().trimmed().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("1")
            || text == QLatin1String("yes") || text == QLatin1String("on"))
            return true;
        if (text == QLatin1String("false") || text == QLatin1String("0")
            || text == QLatin1String("no") || text == QLatin1String("off"))
            return false;
        break;
    }
    default:
        break;
    }
    *ok = false;
    return false;
}

QString toText(const QVariant &raw)
{
    // The parser split an unquoted "a, b" at the comma; join it back.
    if (raw.userType() == QMetaType::QStringList)
        return raw.toStringList().join(QLatin1String(", "));
    if (!raw.isValid())
        return QString();
    return raw.toString();
}

QStringList toList(const QVariant &raw)
{
    if (raw.userType() == QMetaType::QStringList)
        return raw.toStringList();
    if (!raw.isValid())
        return QStringList();
    // "Key=" is the natural way to write an empty list by hand.
    const QString text = raw.toString();
    return text.isEmpty() ? QStringList() : QStringList { text };
}

QString expandHome(const QString &path)
{
    for (const QLatin1String prefix : { QLatin1String("$HOME"), QLatin1String("~") }) {
        if (path == prefix)
            return QDir::homePath();
        if (path.startsWith(prefix) && path.at(prefix.size()) == QLatin1Char('/'))
            return QDir::homePath() + path.mid(prefix.size());
    }
    return path;
}

} // namespace

VelConfigData::VelConfigData(const QString &fileName, VelConfig::OpenFlags flags,
                             QStandardPaths::StandardLocation location)
    : name(fileName)
    , mode(flags)
    , type(location)
{
    QString file = fileName;
    if (file.isEmpty())
        file = QCoreApplication::applicationName() + QLatin1String("rc");

    if (QDir::isAbsolutePath(file)) {
        path = QDir::cleanPath(file);
    } else {
        const QString userDir = QStandardPaths::writableLocation(location);
        path = QDir::cleanPath(userDir + QLatin1Char('/') + file);
        if (flags & VelConfig::CascadeConfig) {
            // standardLocations() runs from the most to the least important.
            const QStringList dirs = QStandardPaths::standardLocations(location);
            for (const QString &dir : dirs) {
                const QString candidate = QDir::cleanPath(dir + QLatin1Char('/') + file);
                if (candidate != path)
                    defaults.push_back(openIni(candidate));
            }
        }
    }
    user = openIni(path);
}

QSettings *VelConfigData::holder(const QString &fullKey) const
{
    if (user->contains(fullKey))
        return user.get();
    for (const auto &settings : defaults) {
        if (settings->contains(fullKey))
            return settings.get();
    }
    return nullptr;
}

QStringList VelConfigData::childKeys(const QString &group) const
{
    QStringList keys;
    auto collect = [&](QSettings *settings) {
        settings->beginGroup(group);
        appendUnique(keys, settings->childKeys());
        settings->endGroup();
    };
    collect(user.get());
    for (const auto &settings : defaults)
        collect(settings.get());
    return keys;
}

bool VelConfigData::sync()
{
    user->sync();
    for (const auto &settings : defaults)
        settings->sync();
    // A format error concerns what was read, not the write.
    return user->status() != QSettings::AccessError;
}

// VelConfig

VelConfig::VelConfig(const QString &fileName, OpenFlags mode, QStandardPaths::StandardLocation type)
    : d(new VelConfigData(fileName, mode, type))
{
}

VelConfig::VelConfig(const QSharedPointer<VelConfigData> &data)
    : d(data)
{
}

VelConfig::~VelConfig() = default;

QString VelConfig::name() const
{
    return d->name;
}

QString VelConfig::filePath() const
{
    return d->path;
}

VelConfig::OpenFlags VelConfig::openFlags() const
{
    return d->mode;
}

QStandardPaths::StandardLocation VelConfig::locationType() const
{
    return d->type;
}

VelConfigGroup VelConfig::group(const QString &name) const
{
    VelConfigGroup group;
    group.m_config = d;
    group.m_name = name;
    return group;
}

bool VelConfig::hasGroup(const QString &name) const
{
    return groupList().contains(name);
}

QStringList VelConfig::groupList() const
{
    QStringList groups = d->user->childGroups();
    for (const auto &settings : d->defaults)
        appendUnique(groups, settings->childGroups());
    return groups;
}

void VelConfig::deleteGroup(const QString &name)
{
    // An empty name would address the top level, that is every group.
    if (!name.isEmpty())
        d->user->remove(name);
}

bool VelConfig::sync()
{
    return d->sync();
}

void VelConfig::reparseConfiguration()
{
    // QSettings keeps pending writes across a sync and re-reads what changed.
    sync();
}

// VelSharedConfig

VelSharedConfig::VelSharedConfig(const QSharedPointer<VelConfigData> &data)
    : VelConfig(data)
{
}

VelSharedConfig::~VelSharedConfig() = default;

VelSharedConfig::Ptr VelSharedConfig::openConfig(const QString &fileName, OpenFlags mode,
                                                 QStandardPaths::StandardLocation type)
{
    static QMutex mutex;
    static std::map<QString, std::weak_ptr<VelSharedConfig>> open;

    QSharedPointer<VelConfigData> data(new VelConfigData(fileName, mode, type));
    const QString key = QString::number(int(mode)) + QLatin1Char(':') + data->path;

    QMutexLocker locker(&mutex);
    // Entries of released configs stay behind as expired pointers; there are
    // only ever a handful of names.
    std::weak_ptr<VelSharedConfig> &slot = open[key];
    if (Ptr existing = slot.lock())
        return existing;
    Ptr config(new VelSharedConfig(data));
    slot = config;
    return config;
}

// VelConfigGroup

VelConfigGroup::VelConfigGroup() = default;

VelConfigGroup::VelConfigGroup(VelConfig *config, const QString &name)
    : m_config(config ? config->d : QSharedPointer<VelConfigData>())
    , m_name(name)
{
}

VelConfigGroup::VelConfigGroup(const VelSharedConfig::Ptr &config, const QString &name)
    : VelConfigGroup(config.get(), name)
{
}

VelConfigGroup::VelConfigGroup(const VelConfigGroup &other) = default;
VelConfigGroup &VelConfigGroup::operator=(const VelConfigGroup &other) = default;
VelConfigGroup::~VelConfigGroup() = default;

bool VelConfigGroup::isValid() const
{
    return !m_config.isNull();
}

QString VelConfigGroup::name() const
{
    return m_name;
}

bool VelConfigGroup::exists() const
{
    return isValid() && !keyList().isEmpty();
}

bool VelConfigGroup::hasKey(const QString &key) const
{
    return isValid() && m_config->holder(fullKey(m_name, key));
}

QStringList VelConfigGroup::keyList() const
{
    return isValid() ? m_config->childKeys(m_name) : QStringList();
}

QVariant VelConfigGroup::readEntry(const QString &key, const QVariant &aDefault) const
{
    if (!isValid())
        return aDefault;
    const QString k = fullKey(m_name, key);
    QSettings *settings = m_config->holder(k);
    if (!settings)
        return aDefault;
    const QVariant raw = settings->value(k);
    if (!aDefault.isValid() || raw.userType() == aDefault.userType())
        return raw;

    switch (aDefault.userType()) {
    case QMetaType::Bool: {
        bool ok = false;
        const bool value = parseBool(raw, &ok);
        return ok ? QVariant(value) : QVariant();
    }
    case QMetaType::QString:
        return toText(raw);
    case QMetaType::QStringList:
        return toList(raw);
    default: {
        QVariant converted = raw.userType() == QMetaType::QStringList ? QVariant(toText(raw)) : raw;
        return converted.convert(aDefault.userType()) ? converted : QVariant();
    }
    }
}

bool VelConfigGroup::readEntry(const QString &key, bool aDefault) const
{
    const QVariant value = readEntry(key, QVariant(aDefault));
    return value.isValid() ? value.toBool() : aDefault;
}

QString VelConfigGroup::readEntry(const QString &key, const QString &aDefault) const
{
    return readEntry(key, QVariant(aDefault)).toString();
}

QString VelConfigGroup::readEntry(const QString &key, const char *aDefault) const
{
    return readEntry(key, QString::fromUtf8(aDefault));
}

QStringList VelConfigGroup::readEntry(const QString &key, const QStringList &aDefault) const
{
    return readEntry(key, QVariant(aDefault)).toStringList();
}

QString VelConfigGroup::readPathEntry(const QString &key, const QString &aDefault) const
{
    if (!hasKey(key))
        return aDefault;
    return expandHome(readEntry(key, QString()));
}

void VelConfigGroup::writeEntry(const QString &key, const QVariant &value)
{
    if (isValid())
        m_config->user->setValue(fullKey(m_name, key), value);
}

void VelConfigGroup::writeEntry(const QString &key, bool value)
{
    writeEntry(key, QVariant(value));
}

void VelConfigGroup::writeEntry(const QString &key, const QString &value)
{
    writeEntry(key, QVariant(value));
}

void VelConfigGroup::writeEntry(const QString &key, const char *value)
{
    writeEntry(key, QString::fromUtf8(value));
}

void VelConfigGroup::writeEntry(const QString &key, const QStringList &value)
{
    writeEntry(key, QVariant(value));
}

void VelConfigGroup::writePathEntry(const QString &key, const QString &path)
{
    writeEntry(key, path);
}

void VelConfigGroup::deleteEntry(const QString &key)
{
    if (isValid())
        m_config->user->remove(fullKey(m_name, key));
}

void VelConfigGroup::deleteGroup()
{
    if (isValid() && !m_name.isEmpty())
        m_config->user->remove(m_name);
}

bool VelConfigGroup::sync()
{
    return isValid() && m_config->sync();
}
