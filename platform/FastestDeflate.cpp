// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FastestDeflate.h"

#include <atomic>
#include <zlib.h>

namespace {

std::atomic<int> openScopes = 0;

// zlib's own memory level for deflateInit() (DEF_MEM_LEVEL, which its
// public header does not give).
constexpr int defaultMemoryLevel = 8;

} // namespace

FastestDeflate::FastestDeflate() {
    ++openScopes;
}

FastestDeflate::~FastestDeflate() {
    --openScopes;
}

extern "C" int deflateInit_(z_streamp stream, int level, const char* version, int streamSize) {
    if (openScopes > 0 && level == Z_DEFAULT_COMPRESSION)
        level = Z_BEST_SPEED;
    return deflateInit2_(stream, level, Z_DEFLATED, MAX_WBITS, defaultMemoryLevel,
                         Z_DEFAULT_STRATEGY, version, streamSize);
}
