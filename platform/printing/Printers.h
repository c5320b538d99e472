// SPDX-License-Identifier: GPL-3.0-or-later
// The printers the program can print on, and its current printer.
//
// The installed printers are the printing service's queues in its own order,
// followed by the print dialog's print-to-file destination, which writes the
// page to a PDF file. The current printer is the one the print dialog sets:
// it carries what the user chose there (paper, copies, file name, ...).
#pragma once

#include <QString>
#include <QStringList>

class QPrinter;

namespace Printers {

// The device name of the print-to-file destination. Printing-service queue
// names hold no blanks, so it cannot be taken for one.
inline const QString fileDestination = QStringLiteral("Print to File (PDF)");

// The program's current printer, made at first use.
QPrinter& current();

// The device name a printer is listed under.
QString deviceName(const QPrinter& printer);

QStringList installedNames();

} // namespace Printers
