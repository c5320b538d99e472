// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Random.h"

// Shifting out eight bits keeps 0xFFFFFFFF at 16777215/16777216, below 1.
float RandomSource::next() {
    return float(engine() >> 8) * 0x1p-24f;
}

RandomSource& programRandom() {
    static RandomSource source;
    return source;
}
