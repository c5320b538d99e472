// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/printing/Printers.h"

#include <QPrinter>
#include <QPrinterInfo>

QPrinter& Printers::current() {
    // Kept until the process ends: it must outlive the application object.
    static QPrinter* const printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

QString Printers::deviceName(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return fileDestination;
    return printer.printerName();
}

QStringList Printers::installedNames() {
    QStringList names = QPrinterInfo::availablePrinterNames();
    names << fileDestination;
    return names;
}
