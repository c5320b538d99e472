// SPDX-License-Identifier: GPL-3.0-or-later
// The sentences a screen reader speaks after Update, the two Randomize
// commands and a Save or Load that succeeded: what the command did, in a few
// words, from plain texts. No widget; the window hands them to
// ScreenReader::announce. A command that changed nothing says so.
#pragma once

#include "app/Tournament.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace Announcements {

// One match as "Update" left it: its outcome, the name that went on, and
// whether this click settled it anew (its result differs from before).
struct Match {
    Tournament::Outcome outcome = Tournament::Outcome::Open;
    QString advancing;
    bool changed = false;
};

// The matches of the four rounds in the order "Update" judges them; the
// winner box's text when the final is settled.
QString update(const std::array<std::vector<Match>, 4>& rounds, const QString& champion);

// The round of 16 after "Randomize Players", and before it.
QString draw(const QStringList& after, const QStringList& before);

// The round of 16's captions after "Randomize Games", and all 15 captions
// before and after it.
QString games(const QStringList& roundOf16, const QStringList& after, const QStringList& before);

// A chart saved to, or loaded from, the file of that name.
QString saved(const QString& fileName);
QString loaded(const QString& fileName, bool changed);

} // namespace Announcements
