// SPDX-License-Identifier: GPL-3.0-or-later
// The program's logging categories: one for each area whose failures the
// window keeps to itself, as its commands do not bother the user with them
// (a games list that cannot be read leaves the captions empty, a print
// dialog that fails prints nothing), and one for what the start asked the
// window manager and how long it waited. Each speaks at the info level, which
// is off unless asked for:
//
//   QT_LOGGING_RULES="vorrel.*.info=true" vorrel
//
// Nothing here is shown in the window.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(logGames)    // vorrel.games: reading the games list
Q_DECLARE_LOGGING_CATEGORY(logDialogs)  // vorrel.dialogs: the file and print dialogs
Q_DECLARE_LOGGING_CATEGORY(logCapture)  // vorrel.capture: the picture of the window
Q_DECLARE_LOGGING_CATEGORY(logPrinting) // vorrel.printing: putting it on paper
Q_DECLARE_LOGGING_CATEGORY(logStart)    // vorrel.start: what the start asked the window manager
