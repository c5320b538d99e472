// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the chart file's codec: any bytes decode to at most 61 lines, and
// those lines encoded and decoded again come back unchanged.
#include "app/ChartFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList lines = ChartFile::decode(bytes);
    if (lines.size() > 61)
        abort();
    while (lines.size() < 61)
        lines << QString();
    if (ChartFile::decode(ChartFile::encode(lines)) != lines)
        abort();
    return 0;
}
