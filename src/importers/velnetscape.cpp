#include "velnetscape.h"

#include "velbookmarks_debug_p.h"
#include "velexportfile_p.h"
#include "velwidgetguard_p.h"

#include <VelBookmarkGroup>
#include <VelCharsets>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextCodec>
#include <QTextStream>
#include <QVector>

namespace {

// One buffer for every line; readLine() keeps one byte for the terminating
// NUL, so a line longer than 16383 bytes arrives in several pieces.
constexpr int lineBufferSize = 16 * 1024;

// Whether @p line starts with @p prefix, compared after ASCII upper-casing.
// @p prefix is written in upper case.
bool startsWithUpper(const QByteArray &line, const char *prefix)
{
    const int n = int(qstrlen(prefix));
    return line.size() >= n && qstrnicmp(line.constData(), prefix, n) == 0;
}

// The text after the '>' at index @p gt, up to the next '<' or the end of the
// line; empty when there is no such '>' (@p gt negative).
QByteArray textAfterTag(const QByteArray &line, int gt)
{
    if (gt < 0)
        return QByteArray();
    const int lt = line.indexOf('<', gt + 1);
    return line.mid(gt + 1, lt < 0 ? -1 : lt - gt - 1);
}

/**
 * Keeps the file at @p fileName, which an export is about to replace with
 * @p content, under a backup name beside it. False when a copy was needed
 * and could not be made (reported): the export must not go on then.
 */
bool keepReplacedFile(const QString &fileName, const QByteArray &content)
{
    const QFileInfo target(fileName);
    // Nothing can be kept beside a file in a folder that may not be written;
    // the export still replaces the file in place, as it always did there.
    if (!QFileInfo(target.absolutePath()).isWritable())
        return true;

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return true; // not readable: the write that follows fails and says so
    const QByteArray current = file.readAll();
    file.close();

    // The browser's own file from before the first export stays under this
    // name for good; each later export keeps the file it replaces under a
    // name of its own, since the browser may have added bookmarks to it that
    // are in no other file. A file that holds nothing the new one or the
    // first backup does not is not copied again.
    const QString firstBackup = fileName + QLatin1String(".beforevel");
    QString kept;
    if (!QFileInfo::exists(firstBackup) && !QFileInfo(firstBackup).isSymLink()) {
        kept = firstBackup;
    } else {
        if (current == content)
            return true;
        QFile first(firstBackup);
        if (first.open(QIODevice::ReadOnly) && first.size() == current.size()
            && first.readAll() == current)
            return true;
        const QString stem = firstBackup + QLatin1Char('-')
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        kept = stem;
        for (int n = 1; QFileInfo::exists(kept) || QFileInfo(kept).isSymLink(); ++n)
            kept = stem + QLatin1Char('-') + QString::number(n);
    }

    // A copy, not a rename: until the new file is complete the browser
    // still finds its own where it looks for it.
    QString errorString;
    if (!VelExportFile::write(kept, current, &errorString)) {
        qCCritical(VELBOOKMARKS_LOG) << "Can't keep a copy of the file before replacing it, "
                                        "export aborted:"
                                     << fileName << kept << errorString;
        return false;
    }
    QFile::setPermissions(kept, QFile::permissions(fileName));
    return true;
}

} // namespace

VelNSBookmarkImporterImpl::VelNSBookmarkImporterImpl()
    : VelNSBookmarkImporterImpl(false)
{
}

VelNSBookmarkImporterImpl::VelNSBookmarkImporterImpl(bool utf8)
    : m_utf8(utf8)
{
}

VelNSBookmarkImporterImpl::~VelNSBookmarkImporterImpl() = default;

QString VelNSBookmarkImporterImpl::decode(const QByteArray &bytes) const
{
    QTextCodec *codec = m_utf8 ? QTextCodec::codecForName("UTF-8") : QTextCodec::codecForLocale();
    if (!codec)
        return QString();
    return codec->toUnicode(bytes);
}

void VelNSBookmarkImporterImpl::parse()
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;

    char buffer[lineBufferSize];
    auto readPiece = [&]() -> QByteArray {
        const qint64 n = file.readLine(buffer, lineBufferSize);
        return n > 0 ? QByteArray(buffer, int(n)) : QByteArray();
    };

    // Everything up to the line that opens the outer list is the header.
    for (;;) {
        const QByteArray line = readPiece();
        if (line.isEmpty())
            return;
        if (line.contains("<DL>"))
            break;
    }

    for (QByteArray piece = readPiece(); !piece.isEmpty(); piece = readPiece()) {
        QByteArray line = piece.trimmed();

        // Firefox writes several separators and the next tag on one line
        // ("<HR>    <HR>    <DT><H3 ...>"); every leading one counts, or the
        // folder tag behind them would be lost together with its content.
        while (startsWithUpper(line, "<HR>")) {
            Q_EMIT newSeparator();
            line = line.mid(4).trimmed();
        }
        if (line.isEmpty())
            continue;

        if (startsWithUpper(line, "<DT><A HREF=") || startsWithUpper(line, "<DT><H3><A HREF=")) {
            const int firstQuote = line.indexOf('"');
            const int secondQuote = firstQuote < 0 ? -1 : line.indexOf('"', firstQuote + 1);
            if (secondQuote < 0)
                continue;
            const QByteArray url = line.mid(firstQuote + 1, secondQuote - firstQuote - 1);
            const QByteArray title = textAfterTag(line, line.indexOf('>', secondQuote + 1));
            Q_EMIT newBookmark(VelCharsets::resolveEntities(decode(title)), decode(url), QString());
        } else if (startsWithUpper(line, "<DT><H3")) {
            int gt = line.indexOf('>', 7);
            if (gt < 0)
                gt = line.size();
            const QByteArray name = textAfterTag(line, gt);
            QByteArray attributes = gt > 8 ? line.mid(8, gt - 8) : QByteArray();
            const bool folded = attributes.startsWith("FOLDED");
            // The exporter writes "FOLDED " itself in front of the info it
            // is given, so the keyword must not be part of it.
            if (folded && (attributes.size() == 6 || attributes.at(6) == ' '))
                attributes.remove(0, attributes.size() == 6 ? 6 : 7);
            Q_EMIT newFolder(VelCharsets::resolveEntities(decode(name)), !folded,
                             decode(attributes));
        } else if (startsWithUpper(line, "</DL><P>")) {
            Q_EMIT endFolder();
        }
    }
}

QString VelNSBookmarkImporterImpl::findDefaultLocation(bool forSaving) const
{
    if (!m_utf8)
        return QDir::homePath() + QLatin1String("/.netscape/bookmarks.html");

    if (!VelWidgetGuard::canShowWidgets())
        return QString();
    const QString startDir = QDir::homePath() + QLatin1String("/.mozilla");
    if (forSaving) {
        return QFileDialog::getSaveFileName(
            QApplication::activeWindow(), QString(), startDir,
            QCoreApplication::translate("VelNSBookmarkImporterImpl", "HTML Files (*.html)"));
    }
    return QFileDialog::getOpenFileName(
        QApplication::activeWindow(), QString(), startDir,
        QCoreApplication::translate("VelNSBookmarkImporterImpl", "*.html|HTML Files (*.html)"));
}

VelMozillaBookmarkImporterImpl::VelMozillaBookmarkImporterImpl()
    : VelNSBookmarkImporterImpl(true)
{
}

VelMozillaBookmarkImporterImpl::~VelMozillaBookmarkImporterImpl() = default;

VelNSBookmarkExporterImpl::VelNSBookmarkExporterImpl(const QString &fileName)
    : VelBookmarkExporterBase(fileName)
{
}

VelNSBookmarkExporterImpl::~VelNSBookmarkExporterImpl() = default;

void VelNSBookmarkExporterImpl::setUtf8(bool utf8)
{
    m_utf8 = utf8;
}

void VelNSBookmarkExporterImpl::write(const VelBookmarkGroup &parent)
{
    if (!QFile::exists(m_fileName)) {
        if (VelWidgetGuard::canShowWidgets()) {
            QMessageBox::critical(
                nullptr,
                QCoreApplication::translate("VelNSBookmarkImporterImpl", "Netscape not found"),
                QCoreApplication::translate("VelNSBookmarkImporterImpl",
                                            "Could not find %1. Netscape is probably not "
                                            "installed. Aborting the export.")
                    .arg(m_fileName),
                QMessageBox::Ok, QMessageBox::NoButton);
        } else {
            qCWarning(VELBOOKMARKS_LOG)
                << "Netscape bookmarks file not found, export aborted:" << m_fileName;
        }
        return;
    }

    QTextCodec *codec = m_utf8 ? QTextCodec::codecForName("UTF-8") : QTextCodec::codecForLocale();
    const QString charset
        = m_utf8 ? QStringLiteral("UTF-8") : QString::fromLatin1(codec->name()).toUpper();
    const QString bookmarks = QCoreApplication::translate("VelNSBookmarkImporterImpl", "Bookmarks");

    // The whole file is built first: the browser's file is touched only when
    // the new one is complete.
    QByteArray content;
    {
        QTextStream fstream(&content, QIODevice::WriteOnly);
        fstream.setCodec(codec);
        fstream << "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                << QCoreApplication::translate("VelNSBookmarkImporterImpl",
                                               "<!-- This file was generated by Tavrin -->")
                << "\n"
                << "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=" << charset
                << "\">\n"
                << "<TITLE>" << bookmarks << "</TITLE>\n"
                << "<H1>" << bookmarks << "</H1>\n"
                << "<DL><p>\n"
                << folderAsString(parent) << "</DL><P>\n";
    }

    if (!VelExportFile::isSpecial(m_fileName) && !keepReplacedFile(m_fileName, content))
        return;

    QString errorString;
    if (!VelExportFile::write(m_fileName, content, &errorString))
        qCCritical(VELBOOKMARKS_LOG) << "Can't write to file" << m_fileName;
}

QString VelNSBookmarkExporterImpl::folderAsString(const VelBookmarkGroup &parent) const
{
    const QString infoAttribute = QStringLiteral("netscapeinfo");

    // An explicit stack instead of recursion: the depth of a folder tree
    // comes from whatever file was imported.
    struct Level
    {
        VelBookmarkGroup group;
        VelBookmark child;
    };
    QVector<Level> stack;
    stack.append({ parent, parent.first() });

    QString str;
    while (!stack.isEmpty()) {
        const VelBookmark bk = stack.last().child;
        if (bk.isNull()) {
            stack.removeLast();
            if (!stack.isEmpty()) {
                str += QLatin1String("</DL><P>\n");
                Level &up = stack.last();
                up.child = up.group.next(up.child);
            }
            continue;
        }
        const QDomElement element = bk.internalElement();
        if (bk.isSeparator()) {
            str += QLatin1String("<HR>\n");
            stack.last().child = stack.last().group.next(bk);
        } else if (bk.isGroup()) {
            const VelBookmarkGroup folder = bk.toGroup();
            str += QLatin1String("<DT><H3 ");
            if (!folder.isOpen())
                str += QLatin1String("FOLDED ");
            str += element.attribute(infoAttribute) + QLatin1Char('>')
                + bk.fullText().toHtmlEscaped() + QLatin1String("</H3>\n<DL><P>\n");
            stack.append({ folder, folder.first() });
        } else {
            str += QLatin1String("<DT><A HREF=\"") + bk.url().toString() + QLatin1Char('"')
                + element.attribute(infoAttribute) + QLatin1Char('>')
                + bk.fullText().toHtmlEscaped() + QLatin1String("</A>\n");
            stack.last().child = stack.last().group.next(bk);
        }
    }
    return str;
}
