// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PrintCommand.h"

#include "lib/BitmapLib.h"
#include "lib/ComDlgLib.h"
#include "platform/core/Log.h"
#include "platform/desktop/Desktop.h"
#include "platform/printing/Printer.h"
#include "platform/printing/Printers.h"

// Works as a chain: a chosen device, its name among the installed printers, the window's picture,
// the fitted page, then the end of the document. The first step to fail ends the command, and only
// the last one shows a message here.
void PrintCommand::run(QWidget& window) {
    qint32 fromPage = 1;
    qint32 toPage = 1;
    const QString device = ComDlgLib::ShowPrinterDialog(fromPage, toPage);
    if (device.isEmpty())
        return;
    const QStringList installed = Printers::installedNames();
    // A name that differs only in case counts as not installed.
    if (!installed.contains(device, Qt::CaseSensitive)) {
        qCInfo(logPrinting, "\"%ls\" is not an installed printer; nothing printed",
               qUtf16Printable(device));
        return;
    }
    Printer printer(Printers::current());
    printer.setJobName(window.windowTitle());
    const Picture picture = BitmapLib::CaptureFormPicture(&window);
    if (!BitmapLib::PrintPictureFitted(printer, picture))
        return;
    if (const QString error = printer.endDocument(); !error.isEmpty())
        Desktop::showMessage(&window, QStringLiteral("Error: ") + error);
}
