// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the score value: any UTF-16 text has a value that is never "not a
// number", and a text that starts with a minus sign has no positive value.
#include "platform/core/Number.h"

#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(data), qsizetype(size / 2));
    const double value = Number::leadingValue(text);
    if (std::isnan(value))
        abort();
    if (text.startsWith(u'-') && value > 0)
        abort();
    return 0;
}
