#include "velopera.h"
#include "velopera_p.h"

#include "velbookmarks_debug_p.h"
#include "velboundedlinereader_p.h"
#include "velexportfile_p.h"
#include "velwidgetguard_p.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>

namespace {

// The longest hotlist line read, in bytes; URLs with inline icons stay far
// below it.
constexpr int maxLineLength = 1 << 20;

} // namespace

VelOperaBookmarkImporter::VelOperaBookmarkImporter(const QString &fileName)
    : m_fileName(fileName)
{
}

void VelOperaBookmarkImporter::readHotlist()
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;

    QString type;
    QString name;
    QString url;

    // An entry is reported when the empty line after it arrives.
    auto completeEntry = [&]() {
        if (type.isNull())
            return;
        if (type == QLatin1String("URL"))
            Q_EMIT newBookmark(name, url, QString());
        else if (type == QLatin1String("FOLDER"))
            Q_EMIT newFolder(name, false, QString());
        else if (type == QLatin1String("SEPERATOR")) // Opera's own spelling
            Q_EMIT newSeparator();
        type = QString();
        name = QString();
        url = QString();
    };

    // Line by line through one buffer, each line decoded as UTF-8: a text
    // stream would hold a whole line in memory however long it is, and a
    // hotlist with a gigabyte on one line would exhaust it. Longer lines
    // are skipped whole, as no field of a real hotlist comes near.
    VelBoundedLineReader reader(&file, maxLineLength);
    int lineno = 0;
    for (;;) {
        const VelBoundedLineReader::Status status = reader.readLine();
        if (status == VelBoundedLineReader::End)
            break;
        if (status == VelBoundedLineReader::TooLong) {
            qCWarning(VELBOOKMARKS_LOG).nospace()
                << "Opera hotlist contains a line longer than " << maxLineLength
                << " bytes. Skipping. " << m_fileName;
            // One line, for the count of the header's two.
            ++lineno;
            continue;
        }
        const QString line = QString::fromUtf8(reader.data(), reader.size()).trimmed();

        // The first two lines are the header ("Opera Hotlist version ...",
        // "Options: ..."), whatever they hold.
        if (lineno > 1) {
            if (line.isEmpty()) {
                completeEntry();
            } else if (line == QLatin1String("-")) {
                Q_EMIT endFolder();
            } else if (line.startsWith(QLatin1Char('#'))) {
                type = line.mid(1);
            } else if (type.isNull()) {
                // A field line outside any entry (a file without its header
                // starts that way) belongs to no entry; kept, it would
                // give its title or URL to the next one.
            } else if (line.startsWith(QLatin1String("NAME="))) {
                name = line.mid(5);
            } else if (line.startsWith(QLatin1String("URL="))) {
                url = line.mid(4);
            }
        }
        ++lineno;
    }

    // Hotlists written by hand or cut short often lack the final empty
    // line; the last entry is complete all the same.
    completeEntry();
}

OperaExporter::OperaExporter()
    : m_out(&m_string, QIODevice::WriteOnly)
{
    m_out << "Opera Hotlist version 2.0\n"
          << "Options: encoding = utf8, version=3\n";
}

void OperaExporter::visit(const VelBookmark &bk)
{
    // Separators come here too. Opera writes its own entry for them (and
    // spells it so); a bookmark without a URL in their place would come
    // back as junk.
    if (bk.isSeparator()) {
        m_out << "#SEPERATOR\n" << '\n';
        return;
    }
    m_out << "#URL\n"
          << "\tNAME=" << bk.fullText() << '\n'
          << "\tURL=" << bk.url().toString() << '\n'
          << '\n';
}

void OperaExporter::visitEnter(const VelBookmarkGroup &grp)
{
    m_out << "#FOLDER\n"
          << "\tNAME=" << grp.fullText() << '\n'
          << '\n';
}

void OperaExporter::visitLeave(const VelBookmarkGroup &)
{
    m_out << "-\n" << '\n';
}

VelOperaBookmarkImporterImpl::VelOperaBookmarkImporterImpl() = default;
VelOperaBookmarkImporterImpl::~VelOperaBookmarkImporterImpl() = default;

void VelOperaBookmarkImporterImpl::parse()
{
    VelOperaBookmarkImporter importer(m_fileName);
    setupSignalForwards(&importer, this);
    importer.readHotlist();
}

QString VelOperaBookmarkImporterImpl::findDefaultLocation(bool forSaving) const
{
    if (!VelWidgetGuard::canShowWidgets())
        return QString();
    const QString startDir = QDir::homePath() + QLatin1String("/.opera");
    if (forSaving) {
        return QFileDialog::getSaveFileName(
            QApplication::activeWindow(), QString(), startDir,
            QCoreApplication::translate("VelOperaBookmarkImporterImpl",
                                        "Opera Bookmark Files (*.adr)"));
    }
    return QFileDialog::getOpenFileName(
        QApplication::activeWindow(), QString(), startDir,
        QCoreApplication::translate("VelOperaBookmarkImporterImpl",
                                    "*.adr|Opera Bookmark Files (*.adr)"));
}

VelOperaBookmarkExporterImpl::VelOperaBookmarkExporterImpl(const QString &fileName)
    : VelBookmarkExporterBase(fileName)
{
}

VelOperaBookmarkExporterImpl::~VelOperaBookmarkExporterImpl() = default;

void VelOperaBookmarkExporterImpl::write(const VelBookmarkGroup &parent)
{
    OperaExporter exporter;
    exporter.traverse(parent);

    // The previous hotlist stays as it was unless all of the new one was
    // written (see VelExportFile::write for the targets written in place).
    QString errorString;
    if (!VelExportFile::write(m_fileName, exporter.hotlistText().toUtf8(), &errorString))
        qCCritical(VELBOOKMARKS_LOG) << "Can't write to file" << m_fileName;
}
