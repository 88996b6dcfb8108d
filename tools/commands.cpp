// velbookmarks: the commands, one handler each, and the table that names them.
#include "cli.h"
#include "formats.h"
#include "output.h"

#include <VelBookmark>
#include <VelBookmarkDomBuilder>
#include <VelBookmarkExporterBase>
#include <VelBookmarkGroupTraverser>
#include <VelBookmarkImporterBase>
#include <VelBookmarkManager>

#include <QDir>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <memory>

namespace VelTool {

namespace {

/// Counts the bookmarks whose "href" text is exactly a given URL text.
class HrefCounter : public VelBookmarkGroupTraverser
{
public:
    HrefCounter(const VelBookmarkGroup &group, const QString &href)
        : m_href(href)
    {
        traverse(group);
    }

    void visit(const VelBookmark &bookmark) override
    {
        if (!bookmark.isSeparator()
            && bookmark.internalElement().attribute(QStringLiteral("href")) == m_href)
            ++count;
    }

    int count = 0;

private:
    const QString m_href;
};

int list(Session &session, const QStringList &)
{
    if (const int status = session.openCollection(true))
        return status;
    QTextStream &out = standardOutput();
    TreePrinter printer(out);
    printer.traverse(session.manager()->root());
    out.flush();
    return Success;
}

int importFile(Session &session, const QStringList &arguments)
{
    const QString &key = arguments.at(0);
    const QString &source = arguments.at(1);
    const Format *format = findFormat(key);
    if (!format || !format->makeImporter) {
        return session.fail(
            source,
            QStringLiteral("unknown import format '%1' (known: %2)").arg(key, importKeys()));
    }

    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists())
        return session.fail(source, QStringLiteral("cannot read: No such file or directory"));
    const bool isXbel = key == QLatin1String("xbel");
    if (format->directory) {
        if (!sourceInfo.isDir())
            return session.fail(source,
                                QStringLiteral("not a directory (ie favourites are a folder)"));
        if (!sourceInfo.isReadable() || !sourceInfo.isExecutable())
            return session.fail(source, QStringLiteral("cannot read: Permission denied"));
    } else if (isXbel) {
        if (const int status = session.checkBookmarkFile(source))
            return status;
    } else {
        if (sourceInfo.isDir())
            return session.fail(source, QStringLiteral("cannot read: Is a directory"));
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly))
            return session.fail(source, QStringLiteral("cannot read: %1").arg(file.errorString()));
    }

    if (const int status = session.openCollection(false))
        return status;
    // Walking a tree while the builder appends to it would never end.
    if (isXbel) {
        const QString canonicalSource = sourceInfo.canonicalFilePath();
        if (canonicalSource == QFileInfo(session.collection()).canonicalFilePath()
            || canonicalSource == QFileInfo(session.manager()->path()).canonicalFilePath())
            return session.fail(source, QStringLiteral("is the collection itself"));
    }
    VelBookmarkGroup folder;
    if (const int status = session.resolveFolder(session.value(QStringLiteral("into")),
                                                 QStringLiteral("--into"), &folder))
        return status;

    const NodeCounter before(folder);
    {
        std::unique_ptr<VelBookmarkImporterBase> importer(format->makeImporter());
        VelBookmarkDomBuilder builder(folder, session.manager());
        importer->setSourceFile(source);
        builder.connectImporter(importer.get());
        importer->parse();
    }
    const NodeCounter after(folder);

    if (const int status = session.saveCollection(folder))
        return status;
    printLine(
        standardOutput(),
        QStringLiteral("Imported %1 (%2) from %3")
            .arg(counted(after.total() - before.total(), "node", "nodes"),
                 countedKinds(after.bookmarks - before.bookmarks, after.folders - before.folders,
                              after.separators - before.separators),
                 source));
    return Success;
}

int exportFile(Session &session, const QStringList &arguments)
{
    const QString &key = arguments.at(0);
    const QString &target = arguments.at(1);
    const Format *format = findFormat(key);
    if (!format || !format->makeExporter) {
        return session.fail(
            target,
            QStringLiteral("unknown export format '%1' (known: %2)").arg(key, exportKeys()));
    }
    if (const int status = session.openCollection(true))
        return status;
    VelBookmarkGroup folder;
    if (const int status = session.resolveFolder(session.value(QStringLiteral("from")),
                                                 QStringLiteral("--from"), &folder))
        return status;

    const QFileInfo targetInfo(target);
    bool createdTarget = false;
    const QString netscapeBackup = target + QLatin1String(".beforevel");
    const bool hadNetscapeBackup = QFileInfo::exists(netscapeBackup);
    if (format->directory) {
        if (targetInfo.exists() && !targetInfo.isDir())
            return session.fail(target,
                                QStringLiteral("not a directory (ie favourites are a folder)"));
        if (!QDir().mkpath(target))
            return session.fail(target, QStringLiteral("cannot create the directory"));
    } else {
        if (targetInfo.isDir())
            return session.fail(target, QStringLiteral("cannot write: Is a directory"));
        if (!targetInfo.exists()) {
            // The Netscape writer only replaces a browser's existing file;
            // the tool's user asks for a new one, so it is created here.
            QFile file(target);
            if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                return session.fail(target,
                                    QStringLiteral("cannot write: %1").arg(file.errorString()));
            createdTarget = true;
        }
    }

    session.log().clearCriticals();
    {
        std::unique_ptr<VelBookmarkExporterBase> exporter(format->makeExporter(target));
        exporter->write(folder);
    }
    const bool failed = !session.log().criticals().isEmpty();

    if (createdTarget) {
        // The writer keeps the previous file as "<target>.beforevel"; the
        // previous file was only the empty one made above.
        if (!hadNetscapeBackup && QFileInfo(netscapeBackup).size() == 0)
            QFile::remove(netscapeBackup);
        if (failed && QFileInfo(target).size() == 0)
            QFile::remove(target);
    }
    if (failed)
        return session.fail(target, QStringLiteral("cannot write the export"));

    const NodeCounter written(folder);
    printLine(standardOutput(),
              QStringLiteral("Exported %1 (%2) to %3")
                  .arg(counted(written.total(), "node", "nodes"),
                       countedKinds(written.bookmarks, written.folders, written.separators),
                       target));
    return Success;
}

int add(Session &session, const QStringList &arguments)
{
    const QString &urlText = arguments.at(0);
    const QString title = arguments.value(1);
    const QUrl url(urlText, QUrl::TolerantMode);
    if (urlText.isEmpty() || !url.isValid())
        return session.usage(
            QStringLiteral("invalid URL '%1': %2").arg(urlText, url.errorString()));
    if (url.scheme().isEmpty())
        return session.usage(
            QStringLiteral("the URL '%1' has no scheme (such as https:)").arg(urlText));

    if (const int status = session.openCollection(false))
        return status;
    VelBookmarkGroup folder;
    if (const int status = session.resolveFolder(session.value(QStringLiteral("into")),
                                                 QStringLiteral("--into"), &folder))
        return status;

    const QString text = title.isNull() ? url.toDisplayString() : title;
    const VelBookmark bookmark = folder.addBookmark(text, url, QString());
    if (const int status = session.saveCollection(folder))
        return status;
    printLine(standardOutput(), QStringLiteral("Added %1 \"%2\"").arg(bookmark.address(), text));
    return Success;
}

int visit(Session &session, const QStringList &arguments)
{
    const QString &url = arguments.at(0);
    if (const int status = session.openCollection(true))
        return status;

    // Bookmarks keep their URL as stored; one added with "add" stores the
    // encoded form, so that form is tried when the text as given finds none.
    VelBookmarkManager *manager = session.manager();
    QString key = url;
    if (!manager->updateAccessMetadata(key)) {
        const QString encoded = QUrl(url, QUrl::TolerantMode).toString(QUrl::FullyEncoded);
        if (encoded.isEmpty() || encoded == url || !manager->updateAccessMetadata(encoded))
            return session.fail(session.collection(),
                                QStringLiteral("no bookmark has the URL %1").arg(url));
        key = encoded;
    }
    const VelBookmarkGroup root = manager->root();
    const HrefCounter matching(root, key);
    if (const int status = session.saveCollection(root))
        return status;
    printLine(standardOutput(),
              QStringLiteral("Recorded a visit on %1 of %2")
                  .arg(counted(matching.count, "bookmark", "bookmarks"), key));
    return Success;
}

} // namespace

const QVector<CommandOption> &commandOptions()
{
    static const QVector<CommandOption> table {
        { QStringLiteral("into"), QStringLiteral("ADDRESS"),
          QStringLiteral("Folder that import and add put their bookmarks in (default: /).") },
        { QStringLiteral("from"), QStringLiteral("ADDRESS"),
          QStringLiteral("Folder that export writes (default: /).") },
    };
    return table;
}

const QVector<Command> &commands()
{
    static const QVector<Command> table {
        { QStringLiteral("list"),
          0,
          0,
          {},
          QStringLiteral("list"),
          QStringLiteral("Print the tree: address, kind, title and URL of every node,\n"
                         "indented by depth."),
          &list },
        { QStringLiteral("import"),
          2,
          2,
          { QStringLiteral("into") },
          QStringLiteral("import FORMAT SOURCE [--into ADDRESS]"),
          QStringLiteral("Read a foreign bookmark file (for \"ie\", a favourites folder) into\n"
                         "the folder at ADDRESS. FORMAT: %1.")
              .arg(importKeys()),
          &importFile },
        { QStringLiteral("export"),
          2,
          2,
          { QStringLiteral("from") },
          QStringLiteral("export FORMAT TARGET [--from ADDRESS]"),
          QStringLiteral("Write the children of the folder at ADDRESS.\nFORMAT: %1.")
              .arg(exportKeys()),
          &exportFile },
        { QStringLiteral("add"),
          1,
          2,
          { QStringLiteral("into") },
          QStringLiteral("add URL [TITLE] [--into ADDRESS]"),
          QStringLiteral("Add a bookmark at the end of the folder at ADDRESS."),
          &add },
        { QStringLiteral("visit"),
          1,
          1,
          {},
          QStringLiteral("visit URL"),
          QStringLiteral("Record a visit on every bookmark of URL."),
          &visit },
        { QStringLiteral("help"),
          0,
          0,
          {},
          QStringLiteral("help"),
          QStringLiteral("Show this help."),
          nullptr },
    };
    return table;
}

QString helpEpilogue()
{
    return QStringLiteral(
        "The collection is the user's own ($XDG_DATA_HOME/tavrin/bookmarks.xml) unless\n"
        "--file names another. An address names a node by position, as \"list\" shows\n"
        "it: /0 is the first node of the top level, /0/2 the third node inside it, and\n"
        "/ (or an empty address) is the top level itself, the default.\n"
        "\n"
        "Exit status: 0 on success, 1 when the work failed, 2 for a wrong command line.\n");
}

} // namespace VelTool
