// The tournament's rules, over plain texts: no widget, no file, no randomness.
//
// The window's command handlers read the boxes, ask these functions what the
// rules make of them, and write the answer back; everything here can be
// tested with tables alone.
#pragma once

#include <QString>
#include <QStringList>
#include <span>

namespace Tournament {

// The game pool of one "Randomize Games": room for a hundred games and the
// empty value that ends a section's list.
inline constexpr int poolSize = 101;
inline constexpr int maxGames = poolSize - 1;

// Fills the pool from entry 0 for a round of `matches` matches from its
// section's games (at most maxGames of them) and returns how many entries
// take part in the shuffle. A list shorter than the round is repeated until
// it covers every match, so each game has the same number of copies. A round
// without games writes one empty entry and counts its matches, so it draws
// from what the earlier rounds of the same run left in the pool.
int fillGamePool(std::span<QString> pool, const QStringList& games, int matches);

} // namespace Tournament
