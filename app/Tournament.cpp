// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Tournament.h"

#include "platform/core/Number.h"

// Upper-casing gives "BYE" from the three letters b, y and e in either case
// and from nothing else (no other character's upper case holds only these
// letters), so the name is compared in place instead of upper-cased.
bool Tournament::isBye(const QString& name) {
    return name.size() == 3 && name.compare(QLatin1String("BYE"), Qt::CaseInsensitive) == 0;
}

Tournament::Judgement Tournament::judge(const Pair& pair) {
    Judgement judged{pair.firstScore, pair.secondScore, Outcome::Open, QString()};
    if (isBye(pair.firstName))
        judged.firstScore = QStringLiteral("0");
    if (isBye(pair.secondName))
        judged.secondScore = QStringLiteral("0");
    if (judged.firstScore.isEmpty() || judged.secondScore.isEmpty())
        return judged;

    const double a = Number::leadingValue(judged.firstScore);
    const double b = Number::leadingValue(judged.secondScore);
    if (b < a) {
        judged.outcome = Outcome::FirstWins;
        judged.advancing = pair.firstName;
    } else if (b > a) {
        judged.outcome = Outcome::SecondWins;
        judged.advancing = pair.secondName;
    } else if (isBye(pair.firstName)) {
        judged.outcome = Outcome::ByeGoesOn;
        judged.advancing = QStringLiteral("Bye");
    } else {
        judged.outcome = Outcome::Tie;
    }
    return judged;
}

std::array<QString, 16> Tournament::packDraw(std::span<const QString, 16> shuffled) {
    std::array<QString, 16> draw;
    draw.fill(QStringLiteral("Bye"));
    std::size_t k = 0;
    for (const QString& player : shuffled)
        if (!player.isEmpty() && !isBye(player))
            draw[k++] = player;
    return draw;
}

int Tournament::fillGamePool(std::span<QString> pool, const QStringList& games, int matches) {
    Q_ASSERT(games.size() <= maxGames && matches <= maxGames && pool.size() >= poolSize);
    if (games.isEmpty()) {
        pool[0] = QString();
        return matches;
    }
    // Each pass adds at least one game, so this ends after ceil(matches / games) passes.
    std::size_t count = 0;
    do {
        for (const QString& game : games)
            pool[count++] = game;
    } while (count < std::size_t(matches));
    return int(count);
}
