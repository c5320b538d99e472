// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one pseudo-random source.
//
// It is never seeded: every start of the program begins at the same state and
// the source advances only by draws, so the same commands after a fresh start
// give the same results on every machine and compiler. The generator is the
// 32-bit Mersenne Twister with its standard default seed, whose sequence the
// C++ standard fixes; a draw keeps its top 24 bits, so it is exact in a float
// and lies in [0, 1), never 1.
#pragma once

#include <random>

class RandomSource {
public:
    // The next value r of the sequence, uniformly distributed, 0 <= r < 1.
    float next();

private:
    std::mt19937 engine;
};

// The source that every shuffle of the program draws from.
RandomSource& programRandom();
