// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Log.h"

// Warnings show as ever; the reasons of silent failures only when asked for.
Q_LOGGING_CATEGORY(logGames, "vorrel.games", QtWarningMsg)
Q_LOGGING_CATEGORY(logDialogs, "vorrel.dialogs", QtWarningMsg)
Q_LOGGING_CATEGORY(logCapture, "vorrel.capture", QtWarningMsg)
Q_LOGGING_CATEGORY(logPrinting, "vorrel.printing", QtWarningMsg)
Q_LOGGING_CATEGORY(logStart, "vorrel.start", QtWarningMsg)
