// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes Load from the file on disk to the 61 box texts: any bytes give either
// a message or 61 texts that the boxes hold whole (at most 1024 characters,
// no lone surrogate, no control character below U+0020 but TAB), and those
// texts saved and loaded again come back unchanged.
#include "FuzzInput.h"
#include "app/ChartFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// Whether every surrogate of the text is one half of a pair.
bool wholeUtf16(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return false;
    }
    return true;
}

// Whether the text holds a control character that no box keeps.
bool holdsControl(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.unicode() < 0x20 && c != u'\t'; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const InputFile chart("chart.vorrel"), saved("saved.vorrel");
    chart.write(QByteArrayView(data, qsizetype(size)));
    const ChartFile::Loaded loaded = ChartFile::load(chart.path());
    if (!loaded.error.isEmpty())
        return 0;
    if (loaded.lines.size() != 61)
        abort();
    for (const QString& line : loaded.lines)
        if (line.size() > 1024 || !wholeUtf16(line) || holdsControl(line))
            abort();
    // Emptied first, so that a save that writes nothing cannot pass.
    saved.write({});
    if (!ChartFile::save(saved.path(), loaded.lines).isEmpty() ||
        ChartFile::load(saved.path()).lines != loaded.lines)
        abort();
    return 0;
}
