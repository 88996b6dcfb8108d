// velbookmarks: the handlers of the command table, by file.
#pragma once

#include "cli.h"

#include <QUrl>

namespace VelTool {

// commands.cpp
int listCommand(Session &session, const QStringList &arguments);
int findCommand(Session &session, const QStringList &arguments);
int addCommand(Session &session, const QStringList &arguments);
int visitCommand(Session &session, const QStringList &arguments);

// edits.cpp
int removeCommand(Session &session, const QStringList &arguments);
int moveCommand(Session &session, const QStringList &arguments);
int renameCommand(Session &session, const QStringList &arguments);
int setUrlCommand(Session &session, const QStringList &arguments);
int mkdirCommand(Session &session, const QStringList &arguments);
int dedupeCommand(Session &session, const QStringList &arguments);

// transfer.cpp
int importCommand(Session &session, const QStringList &arguments);
int exportCommand(Session &session, const QStringList &arguments);

/// Checks a URL typed by the user; a wrong one is a wrong command line.
int parseUrl(Session &session, const QString &text, QUrl *url);

} // namespace VelTool
