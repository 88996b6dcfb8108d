#include "velie.h"
#include "velie_p.h"

#include "velbookmarks_debug_p.h"
#include "velboundedlinereader_p.h"
#include "velwidgetguard_p.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Longest file name, in bytes of the file system's encoding, that the
// common Linux and BSD file systems accept.
constexpr int MaxNameBytes = 255;

// The longest shortcut line read, its line end included.
constexpr int MaxShortcutLineLength = 16383;

int encodedLength(const QString &s)
{
    return QFile::encodeName(s).size();
}

} // namespace

VelIEBookmarkImporter::VelIEBookmarkImporter(const QString &fileName)
    : m_fileName(fileName)
{
}

void VelIEBookmarkImporter::readFavourites()
{
    m_visitedDirs.clear();
    // QDir takes an empty path for the working directory, which is not a
    // source anyone named.
    if (m_fileName.isEmpty())
        return;
    walkDirectory(m_fileName, QString());
}

void VelIEBookmarkImporter::walkDirectory(const QString &path, const QString &title)
{
    // AllDirs: the "*.url" filter applies to files only. "." and ".." stay
    // in the listing, so an empty directory still gives a folder.
    const QDir dir(path, QStringLiteral("*.url"), QDir::DirsFirst | QDir::Name,
                   QDir::AllDirs | QDir::Files);
    const QFileInfoList entries = dir.entryInfoList();
    if (entries.isEmpty())
        return;

    const QString canonical = dir.canonicalPath();
    if (m_visitedDirs.contains(canonical)) {
        qCWarning(VELBOOKMARKS_LOG)
            << "Skipping a directory link into folders already read" << path;
        return;
    }
    m_visitedDirs.insert(canonical);

    const bool isFolder = (path != m_fileName);
    if (isFolder)
        Q_EMIT newFolder(title, false, QString());

    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        if (entry.isDir())
            walkDirectory(entry.absoluteFilePath(), name);
        // Windows file names ignore case, and Internet Explorer writes both
        // ".url" and ".URL". Only regular files: the listing keeps links to
        // pipes and devices, and opening a pipe waits for a writer forever.
        else if (entry.isFile() && name.endsWith(QLatin1String(".url"), Qt::CaseInsensitive))
            readShortcutFile(entry.absoluteFilePath(), name.left(name.length() - 4));
    }

    if (isFolder)
        Q_EMIT endFolder();
}

void VelIEBookmarkImporter::readShortcutFile(const QString &path, const QString &title)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;

    // A shortcut is an INI file. Only the "URL" key of its
    // [InternetShortcut] section (or of a file written without sections)
    // names the bookmark: the BASEURL= and ORIGURL= keys of the frame
    // sections Internet Explorer writes before it are not bookmarks, and a
    // file is one bookmark however many keys it has.
    bool inShortcutSection = true;
    VelBoundedLineReader reader(&file, MaxShortcutLineLength);
    for (;;) {
        const VelBoundedLineReader::Status status = reader.readLine();
        if (status == VelBoundedLineReader::End)
            break;
        if (status == VelBoundedLineReader::TooLong) {
            qCWarning(VELBOOKMARKS_LOG).nospace()
                << "IE bookmarks contain a line longer than " << MaxShortcutLineLength + 1
                << ". Skipping. " << path;
            continue;
        }
        const QString line = QString::fromUtf8(reader.line().trimmed());
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inShortcutSection
                = line.compare(QLatin1String("[InternetShortcut]"), Qt::CaseInsensitive) == 0;
        } else if (inShortcutSection && line.startsWith(QLatin1String("URL="))) {
            Q_EMIT newBookmark(title, line.mid(4), QString());
            return;
        }
    }
}

IEExporter::IEExporter(const QString &topDir)
    : m_currentDir(topDir)
{
    bool usable = QDir().mkpath(topDir);
    m_canonicalTop = QFileInfo(topDir).canonicalFilePath();
    if (!usable || m_canonicalTop.isEmpty()) {
        qCCritical(VELBOOKMARKS_LOG) << "Can't create directory" << topDir;
        usable = false;
    }
    m_levels.append({ m_currentDir, usable });
}

QString IEExporter::fileSafeName(QString name)
{
    static const QLatin1String forbidden("/:*?\"<>|");
    for (QChar &c : name) {
        if (QLatin1String(forbidden).contains(c))
            c = QLatin1Char('_');
    }
    return name;
}

QString IEExporter::componentName(const QString &title, const QString &suffix)
{
    QString name = fileSafeName(title);
    // Control characters make names that shells and file managers mangle,
    // and a NUL would cut the path short.
    for (QChar &c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char('_');
    }
    // An empty name, "." or ".." would not name a new entry of the current
    // directory, and a leading dot hides the entry from the importer.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name.prepend(QLatin1Char('_'));

    const int limit = MaxNameBytes - encodedLength(suffix);
    if (encodedLength(name) <= limit)
        return name + suffix;

    // Too long for the file system: keep a prefix and tell distinct titles
    // apart by a digest of the whole name, so that no bookmark overwrites
    // another that merely shares the first couple of hundred bytes.
    const QString tag
        = QLatin1Char('~')
        + QString::fromLatin1(
              QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    const int room = limit - encodedLength(tag);
    QString prefix;
    int bytes = 0;
    for (int i = 0; i < name.length(); ++i) {
        // Never split a surrogate pair.
        const int n = (name.at(i).isHighSurrogate() && i + 1 < name.length()) ? 2 : 1;
        const QString piece = name.mid(i, n);
        const int pieceBytes = encodedLength(piece);
        if (bytes + pieceBytes > room)
            break;
        prefix += piece;
        bytes += pieceBytes;
        i += n - 1;
    }
    return prefix + tag + suffix;
}

bool IEExporter::insideTop(const QString &path) const
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString prefix = m_canonicalTop.endsWith(QLatin1Char('/'))
        ? m_canonicalTop
        : m_canonicalTop + QLatin1Char('/');
    return !canonical.isEmpty() && canonical.startsWith(prefix);
}

void IEExporter::visitEnter(const VelBookmarkGroup &grp)
{
    const Level &parent = m_levels.constLast();
    Level level { parent.dir, false };
    if (parent.usable) {
        const QString path = parent.dir.filePath(uniqueName(parent.dir, grp.fullText(), true));
        // An existing directory is fine, an existing file is not; neither
        // is a link that leads out of the target directory.
        parent.dir.mkdir(QFileInfo(path).fileName());
        // A real directory in a directory inside the target is inside it
        // too; only a link needs resolving. Resolving every level made a
        // deep export cubic in its depth (each resolution checks every
        // component of a path that grows by one per level).
        const QFileInfo info(path);
        if (info.isDir() && (!info.isSymLink() || insideTop(path))) {
            level.dir = QDir(path);
            level.usable = true;
        } else {
            qCCritical(VELBOOKMARKS_LOG) << "Can't create directory" << path;
        }
    }
    m_levels.append(level);
    m_currentDir = level.dir;
}

void IEExporter::visitLeave(const VelBookmarkGroup &)
{
    // The top level is never popped: traverse() pairs every leave with an
    // enter.
    if (m_levels.size() > 1)
        m_levels.removeLast();
    m_currentDir = m_levels.constLast().dir;
}

QString IEExporter::uniqueName(const QDir &dir, const QString &title, bool folder)
{
    // Windows file names ignore case, and the favourites tree is made for
    // Windows programs: names that differ only in case are the same name.
    QHash<QString, bool> &used = m_usedNames[dir.path()];
    const QString suffix = folder ? QString() : QStringLiteral(".url");
    QString name = componentName(title, suffix);
    // Two folders of one title share their directory, as they always did;
    // everything else gets a name of its own, numbered in document order
    // as Windows numbers copies, so that the same tree gives the same
    // names at every export.
    for (int n = 2;; ++n) {
        const auto it = used.constFind(name.toCaseFolded());
        if (it == used.constEnd() || (folder && it.value()))
            break;
        name = componentName(title, QStringLiteral(" (%1)").arg(n) + suffix);
    }
    used.insert(name.toCaseFolded(), folder);
    return name;
}

void IEExporter::visit(const VelBookmark &bk)
{
    // A separator has no place in a favourites tree; written as a shortcut
    // without a URL it would come back as a junk bookmark.
    if (bk.isSeparator() || !m_levels.constLast().usable)
        return;

    const QString path = m_currentDir.filePath(uniqueName(m_currentDir, bk.fullText(), false));
    // A link at that name would be written through, possibly outside the
    // target directory; the shortcut replaces the link instead.
    if (QFileInfo(path).isSymLink())
        QFile::remove(path);

    // The URL fully encoded, which is ASCII: every reader gets it back
    // exactly, whatever encoding it assumes for the file. Written decoded in
    // the locale's codec, a non-ASCII URL came back corrupted wherever the
    // reader's encoding was another.
    const QByteArray content
        = QByteArrayLiteral("[InternetShortcut]\r\nURL=") + bk.url().toEncoded() + "\r\n";

    // QSaveFile: an interrupted export never leaves a half-written shortcut.
    // The flush is checked because commit() does not look at the last
    // buffered write.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.flush()
        || !file.commit()) {
        qCCritical(VELBOOKMARKS_LOG) << "Can't write to file" << path;
    }
}

VelIEBookmarkImporterImpl::VelIEBookmarkImporterImpl() = default;
VelIEBookmarkImporterImpl::~VelIEBookmarkImporterImpl() = default;

void VelIEBookmarkImporterImpl::parse()
{
    VelIEBookmarkImporter importer(m_fileName);
    setupSignalForwards(&importer, this);
    importer.readFavourites();
}

QString VelIEBookmarkImporterImpl::findDefaultLocation(bool) const
{
    if (!VelWidgetGuard::canShowWidgets())
        return QString();
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), QString(), QString(),
                                             QFileDialog::ShowDirsOnly);
}

VelIEBookmarkExporterImpl::VelIEBookmarkExporterImpl(const QString &dirName)
    : VelBookmarkExporterBase(dirName)
{
}

VelIEBookmarkExporterImpl::~VelIEBookmarkExporterImpl() = default;

void VelIEBookmarkExporterImpl::write(const VelBookmarkGroup &parent)
{
    IEExporter exporter(m_fileName);
    exporter.traverse(parent);
}
