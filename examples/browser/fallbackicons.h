#ifndef FALLBACKICONS_H
#define FALLBACKICONS_H

class QString;

/**
 * On a desktop without an icon theme (a bare container, the offscreen
 * platform) the menus would show no icons at all. This makes a small theme
 * of drawn icons for the names the Bookmarks menu asks for, in @p dir, and
 * makes it the current theme. Does nothing when a theme already has them.
 */
void installFallbackIcons(const QString &dir);

#endif
