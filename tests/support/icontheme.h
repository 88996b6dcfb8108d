#ifndef VEL_ICONTHEME_H
#define VEL_ICONTHEME_H

#include <QIcon>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

namespace VelTest {

/**
 * A throw-away icon theme with one plain icon per name, made the current
 * theme while the object lives. Without it QIcon::fromTheme() finds nothing
 * on a bare test machine and QIcon::name() is empty, so the icon an entry
 * asked for could not be checked.
 */
class IconTheme
{
public:
    explicit IconTheme(const QStringList &names)
        : m_oldPaths(QIcon::themeSearchPaths())
        , m_oldName(QIcon::themeName())
    {
        const QString themeDir = m_dir.path() + QStringLiteral("/veltest");
        QDir().mkpath(themeDir + QStringLiteral("/16x16"));
        QFile index(themeDir + QStringLiteral("/index.theme"));
        if (index.open(QIODevice::WriteOnly))
            index.write("[Icon Theme]\nName=veltest\nDirectories=16x16\n\n"
                        "[16x16]\nSize=16\nType=Fixed\n");
        index.close();
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::darkCyan);
        for (const QString &name : names)
            image.save(themeDir + QStringLiteral("/16x16/") + name + QStringLiteral(".png"));
        QIcon::setThemeSearchPaths(QStringList { m_dir.path() });
        QIcon::setThemeName(QStringLiteral("veltest"));
    }
    ~IconTheme()
    {
        QIcon::setThemeSearchPaths(m_oldPaths);
        QIcon::setThemeName(m_oldName);
    }
    IconTheme(const IconTheme &) = delete;
    IconTheme &operator=(const IconTheme &) = delete;

    /// The icon names the library's menus use.
    static QStringList libraryIcons()
    {
        return { QStringLiteral("bookmark-new"),
                 QStringLiteral("bookmarks-organize"),
                 QStringLiteral("bookmark-new-list"),
                 QStringLiteral("folder-new"),
                 QStringLiteral("tab-new"),
                 QStringLiteral("window-new"),
                 QStringLiteral("edit-delete"),
                 QStringLiteral("folder"),
                 QStringLiteral("html"),
                 QStringLiteral("netscape"),
                 QStringLiteral("opera"),
                 QStringLiteral("mozilla"),
                 QStringLiteral("xbel"),
                 QStringLiteral("ie") };
    }

private:
    QTemporaryDir m_dir;
    QStringList m_oldPaths;
    QString m_oldName;
};

} // namespace VelTest

#endif
