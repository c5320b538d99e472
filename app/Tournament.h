// SPDX-License-Identifier: GPL-3.0-or-later
// The tournament's rules, over plain texts: no widget, no file, no randomness.
//
// The window's command handlers read the boxes, ask these functions what the
// rules make of them, and write the answer back; everything here can be
// tested with tables alone.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <span>

namespace Tournament {

// "Bye", in any case, is the empty place of a draw.
bool isBye(const QString& name);

// One pair of slots as its four boxes hold it.
struct Pair {
    QString firstName, firstScore, secondName, secondScore;
};

// What a match comes to. Open: a score is missing, nothing is settled.
// ByeGoesOn: a tie with a bye in the first slot, which sends "Bye" on and
// colours nothing.
enum class Outcome { Open, FirstWins, SecondWins, Tie, ByeGoesOn };

struct Judgement {
    // A bye's score becomes "0"; otherwise the scores as they were.
    QString firstScore, secondScore;
    Outcome outcome = Outcome::Open;
    // The text for the next round's slot; only when the outcome is neither
    // Open nor Tie.
    QString advancing;
};

// Judges a pair by the leading numeric value of each score: the higher wins.
Judgement judge(const Pair& pair);

// The round of 16 after a shuffle: the entrants packed to the top in their
// shuffled order and "Bye" in every place below them. Empty places and byes
// are dropped; a name of blanks is a player.
std::array<QString, 16> packDraw(std::span<const QString, 16> shuffled);

// The game pool of one "Randomize Games": room for a hundred games and the
// empty value that ends a section's list.
inline constexpr int poolSize = 101;
inline constexpr int maxGames = poolSize - 1;

// A round's games as its section of the games list gives them: the values of
// keys 1, 2, ... up to the first key that is missing or empty, at most
// maxGames of them. valueOf(key) reads one key's value.
template <typename ValueOf> QStringList gameList(ValueOf valueOf) {
    QStringList games;
    while (games.size() < maxGames) {
        const QString game = valueOf(int(games.size()) + 1);
        if (game.isEmpty())
            break;
        games << game;
    }
    return games;
}

// Fills the pool from entry 0 for a round of `matches` matches from its
// section's games (at most maxGames of them) and returns how many entries
// take part in the shuffle. A list shorter than the round is repeated until
// it covers every match, so each game has the same number of copies. A round
// without games writes one empty entry and counts its matches, so it draws
// from what the earlier rounds of the same run left in the pool.
int fillGamePool(std::span<QString> pool, const QStringList& games, int matches);

} // namespace Tournament
