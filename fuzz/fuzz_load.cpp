// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes Load from the file on disk to the 61 box texts: any bytes give either
// a message or 61 texts that the boxes hold whole (at most maxTextLength
// characters, no lone surrogate), and those texts saved and loaded again come
// back unchanged.
#include "FuzzInput.h"
#include "app/ChartFile.h"
#include "platform/TextCodec.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const ChartFile::Loaded loaded = ChartFile::load(writeInputFile("chart.vorrel", bytes));
    if (!loaded.error.isEmpty())
        return 0;
    if (loaded.lines.size() != ChartFile::lineCount)
        abort();
    for (const QString& line : loaded.lines)
        if (line.size() > ChartFile::maxTextLength ||
            TextCodec::withoutLoneSurrogates(line) != line)
            abort();
    const QString saved = writeInputFile("saved.vorrel", {});
    if (!ChartFile::save(saved, loaded.lines).isEmpty() ||
        ChartFile::load(saved).lines != loaded.lines)
        abort();
    return 0;
}
