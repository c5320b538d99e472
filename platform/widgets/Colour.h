// SPDX-License-Identifier: GPL-3.0-or-later
// Colours as the chart stores them.
//
// A colour is a 32-bit value 0x00BBGGRR: red in the low byte, then green, then
// blue. This is the one place that turns such a value into a Qt colour and
// back; the rest of the program keeps the numbers.
#pragma once

#include <QColor>
#include <cmath>
#include <cstdint>

namespace Colour {

using Bgr = std::uint32_t;

constexpr Bgr rgb(int red, int green, int blue) {
    return Bgr(red) | Bgr(green) << 8 | Bgr(blue) << 16;
}

inline QColor toQColor(Bgr colour) {
    return QColor(int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF));
}

inline Bgr fromQColor(const QColor& colour) {
    return rgb(colour.red(), colour.green(), colour.blue());
}

// Black or white, whichever reads better on the background: black above the
// relative luminance (as the accessibility guidelines define it) at which
// both contrast alike.
inline QColor textOn(const QColor& background) {
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double luminance = 0.2126 * linear(background.red()) +
                             0.7152 * linear(background.green()) +
                             0.0722 * linear(background.blue());
    constexpr double even = 0.179; // (L + 0.05) / 0.05 == 1.05 / (L + 0.05)
    return luminance > even ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace Colour
