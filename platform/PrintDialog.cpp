// SPDX-License-Identifier: GPL-3.0-or-later
// CommonDialog's print dialog, which is part of the printing module (see
// PrintingModule.h): the rest of CommonDialog does not use Qt's printing
// library.
#include "platform/CommonDialog.h"

#include "platform/ModalDialog.h"
#include "platform/Printers.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// The print dialog's name for a PDF file to print to. Qt offers it in the
// home folder unless the current folder lies under it, and takes a relative
// name from the home folder; the program offers and takes it from the current
// folder, where its file dialogs open too. A file chosen earlier is offered
// again as it was.
class PrintFileInCurrentFolder {
public:
    PrintFileInCurrentFolder(QPrintDialog& dialog, QPrinter& printer)
        : printer(printer), name(dialog.findChild<QLineEdit*>(QStringLiteral("filename"))) {
        if (name && printer.outputFileName().isEmpty()) {
            // Keep the file name Qt made (on X11 "print.pdf"; elsewhere none).
            const QString file = QFileInfo(name->text()).fileName();
            name->setText(QDir::currentPath() + u'/' + file);
        }
    }
    // After OK: the file the user named, from the current folder.
    void apply() const {
        if (name && printer.outputFormat() == QPrinter::PdfFormat &&
            QDir::isRelativePath(name->text()))
            printer.setOutputFileName(QDir::current().absoluteFilePath(name->text()));
    }

private:
    QPrinter& printer;
    QLineEdit* const name;
};

} // namespace

bool CommonDialog::showPrinter(QWidget* owner) {
    QPrinter& printer = Printers::current();
    printer.setFromTo(fromPage, toPage);
    delete printDialog;
    printDialog = new QPrintDialog(&printer, owner);
    const PrintFileInCurrentFolder file(*printDialog, printer);
    if (ModalDialog::exec(*printDialog) != QDialog::Accepted)
        return !cancelError;
    file.apply();
    fromPage = qint16(printer.fromPage());
    toPage = qint16(printer.toPage());
    return true;
}
