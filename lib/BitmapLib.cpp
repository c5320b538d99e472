// SPDX-License-Identifier: GPL-3.0-or-later
#include "lib/BitmapLib.h"

#include "platform/capture/WindowGrab.h"
#include "platform/core/Log.h"
#include "platform/printing/Printer.h"

#include <QWidget>
#include <cmath>

// Carries a window from screen to paper in two separate halves. The capture half ends in
// BitmapToPicture, which fixes the real size the printing half scales from. A failed capture needs
// no check in between, since PrintPictureFitted turns an empty picture away.
Picture BitmapLib::BitmapToPicture(const QImage& bitmap, double dotsPerInch) {
    if (bitmap.isNull() || dotsPerInch <= 0)
        return {};
    // Rounds to the nearest unit: 792 pixels at 96 dots per inch give 20955.
    const auto hiMetric = [dotsPerInch](int pixels) {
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
    if (!WindowGrab::settle(form))
        return {};
    const QSize outer = WindowGrab::frameSize(form);
    const Picture picture = CaptureWindowPicture(form, 0, 0, 0, outer.width(), outer.height());
    if (picture.isEmpty())
        qCInfo(logCapture, "no picture of the %dx%d window", outer.width(), outer.height());
    return picture;
}

bool BitmapLib::PrintPictureFitted(Printer& printer, const Picture& picture) {
    // The sizes are tested as well as the image because few pixels at a high resolution can round
    // to 0, and the height is a divisor below.
    if (picture.isEmpty() || picture.width() <= 0 || picture.height() <= 0) {
        qCInfo(logPrinting, "no picture to print");
        return false;
    }
    // Set before the page is measured, so that the printable area read below is that of the turned
    // page. A square picture goes upright.
    printer.setOrientation(picture.height() >= picture.width() ? Printer::Portrait
                                                               : Printer::Landscape);
    const double ratio = double(picture.width()) / double(picture.height());
    const Printer::Unit unit = printer.scaleMode();
    const double printableWidth = printer.scaleX(printer.scaleWidth(), unit, Printer::HiMetric);
    const double printableHeight = printer.scaleY(printer.scaleHeight(), unit, Printer::HiMetric);
    if (printableWidth <= 0 || printableHeight <= 0) {
        qCInfo(logPrinting, "the printer has no printable area");
        return false;
    }
    const double pageRatio = printableWidth / printableHeight;

    double width = 0;
    double height = 0;
    // A 28000 x 20000 area has ratio 1.4. A picture of ratio 2 fills the width and comes out 28000
    // x 14000; one of ratio 1.2 fills the height, 24000 x 20000.
    if (ratio >= pageRatio) {
        width = printer.scaleX(float(printableWidth), Printer::HiMetric, unit);
        height = printer.scaleY(float(printableWidth / ratio), Printer::HiMetric, unit);
    } else {
        height = printer.scaleY(float(printableHeight), Printer::HiMetric, unit);
        width = printer.scaleX(float(printableHeight * ratio), Printer::HiMetric, unit);
    }
    return printer.paintPicture(picture.bitmap(), 0, 0, width, height);
}
