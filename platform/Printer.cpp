/*
 * Wraps a borrowed QPrinter and one painter, whose active state marks an open job. The first
 * paintPicture starts the job, later ones add to the same page, and endDocument or the destructor
 * closes it.
 */
#include "platform/Printer.h"

#include "platform/Printers.h"

#include <QPrinter>

Printer::Printer(QPrinter& printer) : printer(printer) {}

Printer::~Printer() {
    // A job still open here is ended too, but its result is lost; call endDocument to learn it.
    if (painter.isActive())
        painter.end();
}

QString Printer::deviceName() const {
    return Printers::deviceName(printer);
}

void Printer::setOrientation(Orientation orientation) {
    printer.setPageOrientation(orientation == Portrait ? QPageLayout::Portrait
                                                       : QPageLayout::Landscape);
}

// Points are 1/72 inch, twips 1/1440.
float Printer::scaleWidth() const {
    // One point is 20 twips, so a printable width of 595 points gives 11900.
    return float(printer.pageLayout().paintRect(QPageLayout::Point).width() * 20);
}

float Printer::scaleHeight() const {
    return float(printer.pageLayout().paintRect(QPageLayout::Point).height() * 20);
}

double Printer::unitsPerInch(Unit unit) const {
    switch (unit) {
    case Twips:
        return 1440;
    case Pixels:
        return printer.resolution();
    case HiMetric:
        return 2540;
    }
    return 1440;
}

float Printer::scaleX(float value, Unit from, Unit to) const {
    // Goes through inches in double precision and rounds to float once: 720 twips at 600 dots per
    // inch are 0.5 inch, so 300 pixels.
    return float(double(value) / unitsPerInch(from) * unitsPerInch(to));
}

// The printer's pixels are square, so both directions convert alike.
float Printer::scaleY(float value, Unit from, Unit to) const {
    return scaleX(value, from, to);
}

bool Printer::paintPicture(const QImage& image, float x, float y, double width, double height) {
    if (!painter.isActive()) {
        if (!painter.begin(&printer))
            return false;
        // A PDF keeps the picture as it is instead of as a JPEG.
        painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::LosslessImageRendering);
    }
    // The painter counts in printer dots, so twips are converted at the printer's resolution
    // first.
    const auto device = [this](double twips) { return twips / 1440 * printer.resolution(); };
    painter.drawImage(QRectF(device(x), device(y), device(width), device(height)), image);
    return true;
}

bool Printer::endDocument() {
    // Also false when nothing was painted, as no job is open then.
    return painter.isActive() && painter.end();
}
