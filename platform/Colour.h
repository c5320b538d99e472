// SPDX-License-Identifier: GPL-3.0-or-later
// Colours as the chart stores them.
//
// A colour is a 32-bit value 0x00BBGGRR: red in the low byte, then green, then
// blue. This is the one place that turns such a value into a Qt colour and
// back; the rest of the program keeps the numbers.
#pragma once

#include <QColor>
#include <array>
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

// x to the power 2.4, from square roots, which are processor instructions:
// x^2 times x^0.4, and 0.4 is 0.0110 0110 0110... in binary, so x^0.4 is the
// product of x^(1/4), x^(1/8), x^(1/64), x^(1/128), ... The C library's pow
// would page in some 240 KiB of its code and tables at start-up for this
// alone.
inline double toPower2_4(double x) {
    double result = x * x;
    double root = x;
    for (int bit = 1; bit <= 53; ++bit) {
        root = std::sqrt(root);
        if (bit % 4 == 2 || bit % 4 == 3)
            result *= root;
    }
    return result;
}

// Black or white, whichever reads better on the background: black above the
// relative luminance (as the accessibility guidelines define it) at which
// both contrast alike.
inline QColor textOn(const QColor& background) {
    // Each channel value's share of the luminance, worked out once: the
    // commands colour many boxes at a time.
    static const std::array<double, 256> linear = [] {
        std::array<double, 256> table{};
        for (int channel = 0; channel < 256; ++channel) {
            const double v = channel / 255.0;
            table[channel] = v <= 0.04045 ? v / 12.92 : toPower2_4((v + 0.055) / 1.055);
        }
        return table;
    }();
    const double luminance = 0.2126 * linear[background.red()] +
                             0.7152 * linear[background.green()] +
                             0.0722 * linear[background.blue()];
    constexpr double even = 0.179; // (L + 0.05) / 0.05 == 1.05 / (L + 0.05)
    return luminance > even ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace Colour
