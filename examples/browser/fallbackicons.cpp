/*
 * Writes a small icon theme of 16 by 16 PNG files to disk and switches Qt to it when the current
 * theme lacks two key icons. Some pictures are painted here and others come from the widget style,
 * so the application object and its style must be set up first. The files and the index are
 * written before the theme is made current. The directory has to stay in place while icons are
 * still loaded from it.
 */
#include "fallbackicons.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QtMath>

namespace {

QPixmap canvas()
{
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined contents; without this, stray pixels could show around the
    // drawing.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap star(bool withList)
{
    QPixmap pixmap = canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart, alternate between the tips at radius 7 and the notches at
        // radius 3. The start at -90 degrees points up because y grows downwards: corner 0 is (8,
        // 1), corner 1 about (9.8, 5.6).
        const qreal radius = i % 2 ? 3.0 : 7.0;
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(8 + radius * qCos(angle), 8 + radius * qSin(angle));
        // The first corner has to be a move, since a line on an empty path would start at (0, 0).
        i ? path.lineTo(point) : path.moveTo(point);
    }
    path.closeSubpath();
    p.setPen(QPen(QColor(0xb0, 0x80, 0x00), 1));
    p.setBrush(QColor(0xf5, 0xc2, 0x11));
    p.drawPath(path);
    if (withList) {
        p.setPen(QPen(QColor(0x33, 0x55, 0x99), 1.5));
        // Three strokes, at y = 11, 13 and 15, painted over the lower left of the star.
        for (int y = 11; y <= 15; y += 2)
            p.drawLine(QPointF(1, y), QPointF(6, y));
    }
    return pixmap;
}

QPixmap globe()
{
    QPixmap pixmap = canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1d, 0x5b, 0x9e), 1));
    p.setBrush(QColor(0x5d, 0x9c, 0xec));
    // Half coordinates put the middle of a one-pixel pen on the middle of a pixel, so the
    // outermost points of the outline stay sharp.
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(QColor(0xe8, 0xf1, 0xfb), 1));
    // Without a fill, the narrow ellipse leaves the disc visible and reads as a meridian.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(5, 1.5, 6, 13));
    p.drawLine(QPointF(2, 8), QPointF(14, 8));
    return pixmap;
}

QPixmap newTab()
{
    QPixmap pixmap = canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
    p.setBrush(QColor(0xf0, 0xf0, 0xf0));
    p.drawRect(QRectF(1.5, 4.5, 13, 10));
    // The tab ends at y = 4.5, exactly on the top edge of the page below, so the two share one
    // line.
    p.drawRect(QRectF(1.5, 1.5, 6, 3));
    p.setPen(QPen(QColor(0x2e, 0x8b, 0x3e), 2));
    // A pen two pixels wide is sharp on whole coordinates instead: this stroke covers x from 7 to
    // 9.
    p.drawLine(QPointF(8, 7), QPointF(8, 13));
    p.drawLine(QPointF(5, 10), QPointF(11, 10));
    return pixmap;
}

QPixmap letter(const QString &text, const QColor &colour)
{
    QPixmap pixmap = canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    QFont font = QApplication::font();
    // Set in pixels rather than points, so the letter fits the disc whatever the screen
    // resolution.
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, text);
    return pixmap;
}

// The picture depends on the style in use at the time of the call, and may be smaller than 16
// pixels but not larger.
QPixmap standard(QStyle::StandardPixmap which)
{
    return QApplication::style()->standardIcon(which).pixmap(16, 16);
}

} // namespace

void installFallbackIcons(const QString &dir)
{
    // Two names stand for the whole set: if the current theme has both, nothing is written and the
    // theme stays. If either is missing, the complete set below is installed.
    if (QIcon::hasThemeIcon(QStringLiteral("bookmark-new"))
        && QIcon::hasThemeIcon(QStringLiteral("folder")))
        return;

    // Qt finds a theme by its folder name, so this must match the name given to setThemeName()
    // below.
    const QString themeDir = dir + QStringLiteral("/velbrowser-fallback");
    QDir().mkpath(themeDir + QStringLiteral("/16x16"));
    QFile index(themeDir + QStringLiteral("/index.theme"));
    // On failure the function returns before the theme is switched, and the application keeps its
    // current icons.
    if (!index.open(QIODevice::WriteOnly))
        return;
    // The index must list the 16x16 folder, or the icons in it would not be found.
    index.write("[Icon Theme]\nName=velbrowser-fallback\nDirectories=16x16\n\n"
                "[16x16]\nSize=16\nType=Fixed\n");
    index.close();

    const QPixmap folder = standard(QStyle::SP_DirIcon);
    const QPixmap page = globe();
    const QList<QPair<QString, QPixmap>> icons {
        { QStringLiteral("bookmark-new"), star(false) },
        { QStringLiteral("bookmark-new-list"), star(true) },
        { QStringLiteral("bookmarks-organize"), standard(QStyle::SP_FileDialogDetailedView) },
        { QStringLiteral("folder"), folder },
        { QStringLiteral("folder-bookmarks"), folder },
        { QStringLiteral("folder-new"), standard(QStyle::SP_FileDialogNewFolder) },
        { QStringLiteral("tab-new"), newTab() },
        { QStringLiteral("window-new"), standard(QStyle::SP_TitleBarNormalButton) },
        { QStringLiteral("edit-delete"), standard(QStyle::SP_TrashIcon) },
        { QStringLiteral("text-html"), page },
        { QStringLiteral("html"), page },
        { QStringLiteral("internet-web-browser"), page },
        { QStringLiteral("application-octet-stream"), page },
        { QStringLiteral("netscape"), letter(QStringLiteral("N"), QColor(0x00, 0x7a, 0x87)) },
        { QStringLiteral("mozilla"), letter(QStringLiteral("M"), QColor(0xc4, 0x3b, 0x1d)) },
        { QStringLiteral("opera"), letter(QStringLiteral("O"), QColor(0xcc, 0x0f, 0x16)) },
        { QStringLiteral("xbel"), letter(QStringLiteral("X"), QColor(0x55, 0x55, 0x99)) },
    };
    for (const auto &icon : icons)
        icon.second.save(themeDir + QStringLiteral("/16x16/") + icon.first
                         + QStringLiteral(".png"));
    // Added behind the existing search paths, which remain in use.
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << dir);
    QIcon::setThemeName(QStringLiteral("velbrowser-fallback"));
}
