// Colours as the chart stores them.
//
// A colour is a 32-bit value 0x00BBGGRR: red in the low byte, then green, then
// blue. This is the one place that turns such a value into a Qt colour and
// back; the rest of the program keeps the numbers.
#pragma once

#include <QColor>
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

} // namespace Colour
