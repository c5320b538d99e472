// SPDX-License-Identifier: GPL-3.0-or-later
// Contrast as the accessibility guidelines (WCAG 2) define it, between two
// colours and between the text and the background of a piece of a picture.
#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <algorithm>
#include <cmath>

namespace Contrast {

inline double luminance(const QColor& c) {
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

inline double ratio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// In a piece of a picture that holds text on a plain background: the
// background is its commonest colour, the text the colour that stands out
// from it most (the core of a stroke, where anti-aliasing leaves the text's
// own colour).
inline double ofText(const QImage& piece) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < piece.height(); ++y)
        for (int x = 0; x < piece.width(); ++x)
            ++counts[piece.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, ratio(QColor(it.key()), QColor(background)));
    return best;
}

} // namespace Contrast
