#include "output.h"

#include <VelBookmark>

#include <QDomElement>

#include <cstdio>
#include <cstdlib>

namespace VelTool {

const char toolName[] = "velbookmarks";

QTextStream &standardOutput()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &standardError()
{
    static QTextStream stream(stderr);
    return stream;
}

void printLine(QTextStream &stream, const QString &line)
{
    stream << line << '\n';
    stream.flush();
}

QString counted(int n, const char *singular, const char *plural)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? singular : plural));
}

QString countedKinds(int bookmarks, int folders, int separators)
{
    return QStringLiteral("%1, %2, %3")
        .arg(counted(bookmarks, "bookmark", "bookmarks"), counted(folders, "folder", "folders"),
             counted(separators, "separator", "separators"));
}

void NodeCounter::visit(const VelBookmark &bookmark)
{
    if (bookmark.isSeparator())
        ++separators;
    else
        ++bookmarks;
}

TreePrinter::TreePrinter(QTextStream &out)
    : m_out(out)
{
}

void TreePrinter::visit(const VelBookmark &bookmark)
{
    if (bookmark.isSeparator()) {
        print(bookmark, QStringLiteral("separator"));
    } else {
        // The stored text, not a re-encoded form: it is what "visit"
        // compares against.
        print(bookmark, QStringLiteral("bookmark"),
              bookmark.internalElement().attribute(QStringLiteral("href")));
    }
}

void TreePrinter::visitEnter(const VelBookmarkGroup &group)
{
    print(group, QStringLiteral("folder"));
    ++m_depth;
}

void TreePrinter::print(const VelBookmark &node, const QString &kind, const QString &url)
{
    m_out << QString(m_depth * 2, QLatin1Char(' ')) << node.address() << ' ' << kind;
    if (!node.isSeparator())
        m_out << " \"" << node.fullText() << '"';
    if (!url.isNull())
        m_out << ' ' << url;
    m_out << '\n';
}

namespace {
// Qt's handler is a plain function; it finds the capture that is listening
// here.
LogCapture *s_activeCapture = nullptr;
} // namespace

LogCapture::LogCapture()
    : m_outer(s_activeCapture)
{
    s_activeCapture = this;
    m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    s_activeCapture = m_outer;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    LogCapture *capture = s_activeCapture;
    if (capture && type == QtCriticalMsg && context.category
        && qstrcmp(context.category, "vel.bookmarks") == 0)
        capture->m_criticals.append(message);
    if (capture && capture->m_previous) {
        capture->m_previous(type, context, message);
    } else {
        const QString line = qFormatLogMessage(type, context, message);
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    }
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace VelTool
