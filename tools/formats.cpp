/*
 * Keeps one static table of bookmark formats and answers questions from it: find a row by key,
 * guess the row from what is at a path, list the keys that import or export. Rows hold plain
 * function pointers, so a caller gets an importer or exporter without naming its class. Detection
 * ends in findFormat, so the pointers handed out point into that same table or are null.
 */
#include "formats.h"

#include <VelIEBookmarkExporterImpl>
#include <VelIEBookmarkImporterImpl>
#include <VelMozillaBookmarkImporterImpl>
#include <VelNSBookmarkExporterImpl>
#include <VelNSBookmarkImporterImpl>
#include <VelOperaBookmarkExporterImpl>
#include <VelOperaBookmarkImporterImpl>
#include <VelXBELBookmarkImporterImpl>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTextCodec>
#include <QXmlStreamReader>

namespace VelTool {

namespace {

// Each instantiation gives the table a plain function of one common type. The object is new on
// each call and nothing here keeps it, so it is the caller's to delete.
template<typename Importer> VelBookmarkImporterBase *makeImporter()
{
    return new Importer;
}

// Serves the exporters that need nothing but a path; netscape and mozilla share one class and
// differ by a flag, so they have functions of their own below.
template<typename Exporter> VelBookmarkExporterBase *makeExporter(const QString &path)
{
    return new Exporter(path);
}

// The netscape key writes in the locale's codec, as a browser of the
// Netscape era reads it; mozilla writes UTF-8.
VelBookmarkExporterBase *makeNetscapeExporter(const QString &path)
{
    auto *exporter = new VelNSBookmarkExporterImpl(path);
    exporter->setUtf8(false);
    return exporter;
}

VelBookmarkExporterBase *makeMozillaExporter(const QString &path)
{
    auto *exporter = new VelNSBookmarkExporterImpl(path);
    exporter->setUtf8(true);
    return exporter;
}

QString keysWhere(bool (*has)(const Format &))
{
    QStringList keys;
    for (const Format &format : formats()) {
        if (has(format))
            keys << format.key;
    }
    return keys.join(QLatin1String(", "));
}

} // namespace

const QVector<Format> &formats()
{
    // Built on the first call and const from then on, so pointers to its rows stay good while the
    // program runs. The null exporter of xbel keeps that key out of exportKeys.
    static const QVector<Format> table {
        { QStringLiteral("netscape"), &makeImporter<VelNSBookmarkImporterImpl>,
          &makeNetscapeExporter, false, QStringLiteral("a Netscape bookmark"),
          QStringLiteral("netscape") },
        { QStringLiteral("mozilla"), &makeImporter<VelMozillaBookmarkImporterImpl>,
          &makeMozillaExporter, false, QStringLiteral("a Mozilla (UTF-8 Netscape) bookmark"),
          QStringLiteral("netscape") },
        { QStringLiteral("xbel"), &makeImporter<VelXBELBookmarkImporterImpl>, nullptr, false,
          QStringLiteral("an XBEL"), QStringLiteral("xbel") },
        { QStringLiteral("ie"), &makeImporter<VelIEBookmarkImporterImpl>,
          &makeExporter<VelIEBookmarkExporterImpl>, true,
          QStringLiteral("an Internet Explorer favourites"), QStringLiteral("ie") },
        { QStringLiteral("opera"), &makeImporter<VelOperaBookmarkImporterImpl>,
          &makeExporter<VelOperaBookmarkExporterImpl>, false, QStringLiteral("an Opera hotlist"),
          QStringLiteral("opera") },
    };
    return table;
}

const Format *findFormat(const QString &key)
{
    for (const Format &format : formats()) {
        if (format.key == key)
            return &format;
    }
    return nullptr;
}

namespace {

// Enough to see past a long comment or icon line at the top; the whole of a
// huge file is never read to guess its kind.
constexpr qint64 headSize = 1024 * 1024;

bool hasXbelRoot(const QByteArray &head)
{
    QXmlStreamReader reader(head);
    // Without namespace processing an undeclared prefix is no parse error, so it cannot stop the
    // reader before the root is seen.
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        // The first element decides, so a head cut off in mid-document does no harm. A parse error
        // before it makes atEnd true, and the answer is false.
        if (reader.readNext() == QXmlStreamReader::StartElement)
            return reader.name() == QLatin1String("xbel");
    }
    return false;
}

bool saysOperaHotlist(const QByteArray &head)
{
    // The header is the first line; a BOM or blank lines may come before it.
    const QList<QByteArray> lines = head.left(4096).split('\n');
    for (int i = 0; i < lines.size() && i < 5; ++i) {
        if (lines.at(i).toLower().contains("opera hotlist"))
            return true;
    }
    return false;
}

bool isUtf8(const QByteArray &head, bool wholeFile)
{
    if (head.startsWith("\xef\xbb\xbf"))
        return true;
    static const QRegularExpression declared(QStringLiteral("charset\\s*=\\s*[\"']?\\s*utf-?8"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Latin-1 has a character for each byte value, so the pattern can search text whose encoding
    // is not known yet.
    if (declared.match(QString::fromLatin1(head)).hasMatch())
        return true;
    QTextCodec::ConverterState state;
    // The state counts bad sequences and leftover bytes. Plain ASCII has neither and passes as
    // UTF-8. A head ending in the first byte of a two-byte letter leaves a remainder, which counts
    // against it only if the file ends there too.
    QTextCodec::codecForName("UTF-8")->toUnicode(head.constData(), head.size(), &state);
    // A sequence cut at the end of the head is not an error of the file.
    return state.invalidChars == 0 && (!wholeFile || state.remainingChars == 0);
}

} // namespace

const Format *detectFormat(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return findFormat(QStringLiteral("ie"));
    // A pipe would block the read, and what comes out of it is read once.
    if (!info.isFile())
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray head = file.read(headSize);
    const bool wholeFile = file.atEnd();
    // The HTML test further down searches the whole head, so it comes after the two tests that
    // look at a fixed place.
    if (hasXbelRoot(head))
        return findFormat(QStringLiteral("xbel"));
    if (saysOperaHotlist(head))
        return findFormat(QStringLiteral("opera"));
    const QByteArray lower = head.toLower();
    // Asks for a blank or the closing bracket after the name, so a DL tag matches with or without
    // attributes but a longer tag name does not.
    static const QRegularExpression list(QStringLiteral("<dl[\\s>]"));
    if (lower.contains("<!doctype netscape-bookmark-file-1>")
        || list.match(QString::fromLatin1(lower)).hasMatch())
        return findFormat(isUtf8(head, wholeFile) ? QStringLiteral("mozilla")
                                                  : QStringLiteral("netscape"));
    return nullptr;
}

QString importKeys()
{
    return keysWhere([](const Format &format) { return format.makeImporter != nullptr; });
}

QString exportKeys()
{
    return keysWhere([](const Format &format) { return format.makeExporter != nullptr; });
}

} // namespace VelTool
