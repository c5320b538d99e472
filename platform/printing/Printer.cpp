// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/printing/Printer.h"

#include "platform/core/Log.h"
#include "platform/files/WholeFile.h"
#include "platform/printing/Printers.h"

#include <QFile>
#include <QPrinter>
#include <cerrno>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

// The QPrinter is held by reference and must outlive this object: the destructor may still end a
// job on it and change its output name.
Printer::Printer(QPrinter& printer) : printer(printer) {}

// A page printed to a file that endDocument() has not written is dropped here. The order matters:
// ending the painter still writes through the memory's path, and Qt changes no output name while a
// job is active, so the name is restored after that and the memory closed last.
Printer::~Printer() {
    if (painter.isActive())
        painter.end();
    if (!fileTarget.isEmpty())
        printer.setOutputFileName(fileTarget);
    if (memory >= 0)
        ::close(memory);
}

QString Printer::deviceName() const {
    return Printers::deviceName(printer);
}

void Printer::setJobName(const QString& name) {
    printer.setDocName(name);
}

// Call this before the page's first paintPicture(): Qt applies an orientation when a page starts,
// not to one already begun.
void Printer::setOrientation(Orientation orientation) {
    printer.setPageOrientation(orientation == Portrait ? QPageLayout::Portrait
                                                       : QPageLayout::Landscape);
}

QRectF Printer::printableArea() const {
    const QPageLayout layout = printer.pageLayout();
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return layout.fullRect(QPageLayout::Point);
    // Qt reports the driver's margins as they stand on the upright sheet,
    // whichever way the page is turned.
    const double toPoints =
        layout.fullRect(QPageLayout::Point).width() / layout.fullRect(layout.units()).width();
    QMarginsF margins = layout.minimumMargins() * toPoints;
    // QMarginsF takes left, top, right, bottom: upright margins of 10, 20, 30 and 40 in that order
    // become 40, 10, 20 and 30.
    if (layout.orientation() == QPageLayout::Landscape)
        margins = QMarginsF(margins.bottom(), margins.left(), margins.top(), margins.right());
    return layout.fullRect(QPageLayout::Point).marginsRemoved(margins);
}

// Points are 1/72 inch, twips 1/1440.
float Printer::scaleWidth() const {
    // A point is 20 twips, so a width of 595 points gives 11900.
    return float(printableArea().width() * 20);
}

float Printer::scaleHeight() const {
    return float(printableArea().height() * 20);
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
    // Reached only by a value that is no enumerator, such as one cast from a number; it counts as
    // twips.
    return 1440;
}

float Printer::scaleX(float value, Unit from, Unit to) const {
    // By way of inches: 720 twips are 0.5 inch, thus 1270 HiMetric, or 300 pixels at 600 per inch.
    return float(double(value) / unitsPerInch(from) * unitsPerInch(to));
}

// The printer's pixels are square, so both directions convert alike.
float Printer::scaleY(float value, Unit from, Unit to) const {
    return scaleX(value, from, to);
}

bool Printer::paintPicture(const QImage& image, float x, float y, double width, double height) {
    // Only the first painting starts the job; later ones draw on the same page.
    if (!painter.isActive()) {
        // The painter's origin is the sheet's corner; the printable area is
        // placed on it here rather than by Qt's own margins.
        printer.setFullPage(true);
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
            memory = memfd_create("vorrel-page", MFD_CLOEXEC);
            if (memory < 0) {
                qCInfo(logPrinting, "no page: no memory to make it in: %s", strerror(errno));
                return false;
            }
            fileTarget = printer.outputFileName();
            // QPrinter takes a name, not a descriptor; this one leads to the memory for as long as
            // the descriptor stays open.
            printer.setOutputFileName(QStringLiteral("/proc/self/fd/%1").arg(memory));
        }
        if (!painter.begin(&printer)) {
            qCInfo(logPrinting, "no page: the printer \"%ls\" would not start one",
                   qUtf16Printable(Printers::deviceName(printer)));
            return false;
        }
        // A PDF keeps the picture as it is instead of as a JPEG.
        painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::LosslessImageRendering);
    }
    const QPointF origin = printableArea().topLeft() * 20;
    // At 600 pixels per inch, an origin of 280 twips and an x of 1160 make 1440 twips, thus 600
    // pixels.
    const auto device = [this](double twips) { return twips / 1440 * printer.resolution(); };
    painter.drawImage(
        QRectF(device(origin.x() + x), device(origin.y() + y), device(width), device(height)),
        image);
    return true;
}

QString Printer::endDocument() {
    // No page was started, so a failure to start one is told by paintPicture() alone.
    if (!painter.isActive())
        return QString();
    const bool sent = painter.end();
    if (fileTarget.isEmpty())
        return sent ? QString()
                    : QStringLiteral("the printing service did not take the page for %1.")
                          .arg(deviceName());
    // Emptying fileTarget keeps the destructor from restoring the name again.
    const QString path = std::exchange(fileTarget, QString());
    printer.setOutputFileName(path);
    QFile page;
    QString error = QStringLiteral("the page could not be made");
    // end() has completed the PDF by now. QFile does not close a descriptor it is handed, so
    // memory stays the destructor's to close.
    if (sent && page.open(memory, QIODevice::ReadOnly) && page.seek(0))
        error = WholeFile::write(path, page.readAll());
    if (error.isEmpty())
        return error;
    return QStringLiteral("cannot print to \"%1\": %2.").arg(path, error);
}
