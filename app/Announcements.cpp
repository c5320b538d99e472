// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Announcements.h"

namespace {

// Builds the sentences spoken after each command from texts the caller has already gathered, and
// keeps no state between calls. Where a function gets the texts from before and after, it compares
// them first and returns a fixed sentence if they match; update relies on the changed flag of each
// match instead. These round names are looked up by the index of the round, so they must stay in
// the order of the array given to update.
const char* const roundNames[] = {"Round of 16", "Round of 8", "Round of 4", "Final"};

// How many matches of the draw's first pairings are told.
constexpr int toldPairings = 4;

// Only the test trims: a name of blanks is told as empty, while " Ann" keeps its space.
QString shown(const QString& name) {
    return name.trimmed().isEmpty() ? QStringLiteral("an empty name") : name;
}

} // namespace

QString Announcements::update(const std::array<std::vector<Match>, 4>& rounds,
                              const QString& champion) {
    using Tournament::Outcome;
    QStringList parts;
    bool anyNew = false;
    for (std::size_t r = 0; r < rounds.size(); ++r) {
        const std::vector<Match>& matches = rounds[r];
        qsizetype settled = 0;
        QStringList news;
        for (std::size_t k = 0; k < matches.size(); ++k) {
            const Match& match = matches[k];
            if (match.outcome == Outcome::Open)
                continue;
            // Counted before the changed test, so ties, byes and results from earlier clicks all
            // count as settled.
            ++settled;
            if (!match.changed)
                continue;
            const QString number = QString::number(k + 1);
            // Both texts go in through one arg call, so a name that holds "%2" is told as it
            // stands. A bye that goes on takes the second form too: "Bye won match 3".
            news << (match.outcome == Outcome::Tie
                         ? QStringLiteral("match %1 tied").arg(number)
                         : QStringLiteral("%1 won match %2").arg(shown(match.advancing), number));
        }
        if (settled == 0)
            continue;
        anyNew = anyNew || !news.isEmpty();
        QString part = QStringLiteral("%1: %2 of %3 settled")
                           .arg(QLatin1String(roundNames[r]))
                           .arg(settled)
                           .arg(matches.size());
        if (!news.isEmpty())
            part += QStringLiteral("; ") + news.join(QStringLiteral(", "));
        parts << part;
    }
    if (parts.isEmpty())
        return QStringLiteral("Update: no match settled.");
    QString sentence = QStringLiteral("Update: ") + parts.join(QStringLiteral(". ")) + u'.';
    // front() needs the last round to hold at least one match.
    const Match& final = rounds.back().front();
    // A tied or open final names no champion, whatever text the caller passed.
    if (final.outcome == Outcome::FirstWins || final.outcome == Outcome::SecondWins ||
        final.outcome == Outcome::ByeGoesOn)
        sentence += QStringLiteral(" Champion: %1.").arg(shown(champion));
    if (!anyNew)
        sentence += QStringLiteral(" Nothing new.");
    return sentence;
}

QString Announcements::draw(const QStringList& after, const QStringList& before) {
    if (after == before)
        return QStringLiteral("Randomize Players: the draw is as it was.");
    QStringList pairings;
    // The second test keeps 2 * k + 1 inside the list: 16 names give slots 0 to 7, while 5 names
    // give two pairs and leave the last name out.
    for (int k = 0; k < toldPairings && 2 * k + 1 < after.size(); ++k)
        pairings
            << QStringLiteral("%1 against %2").arg(shown(after[2 * k]), shown(after[2 * k + 1]));
    return QStringLiteral("Entrants drawn. First pairings: %1.")
        .arg(pairings.join(QStringLiteral("; ")));
}

QString Announcements::games(const QStringList& roundOf16, const QStringList& after,
                             const QStringList& before) {
    if (after == before)
        return QStringLiteral("Randomize Games: the games are as they were.");
    // Stays true for an empty list as well.
    bool none = true;
    for (const QString& game : after)
        none = none && game.isEmpty();
    if (none)
        return QStringLiteral(
            "Randomize Games: the games list has no games; the captions are empty.");
    QStringList games;
    for (const QString& game : roundOf16)
        games << (game.isEmpty() ? QStringLiteral("none") : game);
    return QStringLiteral("Games drawn. Round of 16: %1.").arg(games.join(QStringLiteral(", ")));
}

QString Announcements::saved(const QString& fileName) {
    return QStringLiteral("Saved %1.").arg(fileName);
}

QString Announcements::loaded(const QString& fileName, bool changed) {
    return changed ? QStringLiteral("Loaded %1.").arg(fileName)
                   : QStringLiteral("Loaded %1; the chart is as it was.").arg(fileName);
}
