// SPDX-License-Identifier: GPL-3.0-or-later
// Layout units.
//
// The chart is laid out in twips (1/1440 inch). On screen a twip is 1/15 of a
// logical pixel, so the window keeps its proportions and Qt scales the logical
// pixels as a whole on high-DPI screens. This is the only place that turns
// twips into the screen's logical pixels; it knows nothing of what is laid
// out.
#pragma once

#include <QRect>
#include <cmath>

namespace Twips {

constexpr int perPixel = 15;

constexpr double toPixels(double twips) {
    return twips / perPixel;
}
constexpr double fromPixels(double pixels) {
    return pixels * perPixel;
}

// A rectangle given in twips, in whole logical pixels. Both edges are rounded,
// not the size, so neighbouring boxes keep their distance.
inline QRect rect(int left, int top, int width, int height) {
    const int x1 = int(std::lround(toPixels(left)));
    const int y1 = int(std::lround(toPixels(top)));
    const int x2 = int(std::lround(toPixels(left + width)));
    const int y2 = int(std::lround(toPixels(top + height)));
    return QRect(x1, y1, x2 - x1, y2 - y1);
}

} // namespace Twips
