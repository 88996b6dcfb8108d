#include "formats.h"

#include <VelIEBookmarkExporterImpl>
#include <VelIEBookmarkImporterImpl>
#include <VelMozillaBookmarkImporterImpl>
#include <VelNSBookmarkExporterImpl>
#include <VelNSBookmarkImporterImpl>
#include <VelOperaBookmarkExporterImpl>
#include <VelOperaBookmarkImporterImpl>
#include <VelXBELBookmarkImporterImpl>

#include <QStringList>

namespace VelTool {

namespace {

template<typename Importer> VelBookmarkImporterBase *makeImporter()
{
    return new Importer;
}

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
    static const QVector<Format> table {
        { QStringLiteral("netscape"), &makeImporter<VelNSBookmarkImporterImpl>,
          &makeNetscapeExporter, false },
        { QStringLiteral("mozilla"), &makeImporter<VelMozillaBookmarkImporterImpl>,
          &makeMozillaExporter, false },
        { QStringLiteral("xbel"), &makeImporter<VelXBELBookmarkImporterImpl>, nullptr, false },
        { QStringLiteral("ie"), &makeImporter<VelIEBookmarkImporterImpl>,
          &makeExporter<VelIEBookmarkExporterImpl>, true },
        { QStringLiteral("opera"), &makeImporter<VelOperaBookmarkImporterImpl>,
          &makeExporter<VelOperaBookmarkExporterImpl>, false },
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

QString importKeys()
{
    return keysWhere([](const Format &format) { return format.makeImporter != nullptr; });
}

QString exportKeys()
{
    return keysWhere([](const Format &format) { return format.makeExporter != nullptr; });
}

} // namespace VelTool
