// SPDX-License-Identifier: GPL-3.0-or-later
// BitmapLib's printing of a picture, which is part of the printing module
// (see PrintingModule.h).
#include "lib/BitmapLib.h"

#include "platform/Log.h"
#include "platform/Printer.h"

// Fits the picture by comparing its width-to-height ratio with that of the printable area, both
// taken from HiMetric sizes, then converts the fitted size back to the printer's current scale
// unit for paintPicture, whose result it returns.
bool BitmapLib::PrintPictureFitted(Printer& printer, const Picture& picture) {
    if (picture.isEmpty() || picture.width() <= 0 || picture.height() <= 0) {
        qCInfo(logPrinting, "no picture to print");
        return false;
    }
    // Set before the printable area is read, since turning the page swaps its proportions; a
    // square picture goes on a portrait page.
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
    // The relatively wider shape fills the width: a 20000 x 10000 picture (ratio 2) on a 28000 x
    // 20000 area (1.4) becomes 28000 x 14000.
    if (ratio >= pageRatio) {
        width = printer.scaleX(float(printableWidth), Printer::HiMetric, unit);
        height = printer.scaleY(float(printableWidth / ratio), Printer::HiMetric, unit);
    } else {
        height = printer.scaleY(float(printableHeight), Printer::HiMetric, unit);
        width = printer.scaleX(float(printableHeight * ratio), Printer::HiMetric, unit);
    }
    return printer.paintPicture(picture.bitmap(), 0, 0, width, height);
}
