// SPDX-License-Identifier: GPL-3.0-or-later
#include "lib/BitmapLib.h"

#include "platform/Log.h"
#include "platform/WindowGrab.h"

#include <QWidget>
#include <cmath>

// A failed grab travels on as an empty value: a null image becomes an empty Picture here, which
// CaptureFormPicture logs and still returns.
Picture BitmapLib::BitmapToPicture(const QImage& bitmap, double dotsPerInch) {
    if (bitmap.isNull() || dotsPerInch <= 0)
        return {};
    const auto hiMetric = [dotsPerInch](int pixels) {
        // At 96 dots per inch, 792 pixels give 792 x 2540 / 96 = 20955.
        return qint32(std::lround(pixels * 2540.0 / dotsPerInch));
    };
    return Picture(bitmap, hiMetric(bitmap.width()), hiMetric(bitmap.height()));
}

Picture BitmapLib::CaptureWindowPicture(QWidget* window, qint16 clientArea, qint32 left, qint32 top,
                                        qint32 width, qint32 height) {
    const QImage image = WindowGrab::grab(window, clientArea != 0, left, top, width, height);
    return BitmapToPicture(image, WindowGrab::dotsPerInch(window));
}

Picture BitmapLib::CaptureFormPicture(QWidget* form) {
    // Comes before frameSize, because the size read there fixes the rectangle that is grabbed.
    if (!WindowGrab::settle(form))
        return {};
    const QSize outer = WindowGrab::frameSize(form);
    const Picture picture = CaptureWindowPicture(form, 0, 0, 0, outer.width(), outer.height());
    if (picture.isEmpty())
        qCInfo(logCapture, "no picture of the %dx%d window", outer.width(), outer.height());
    return picture;
}
