// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogs/CommonDialog.h"

#include "platform/core/Log.h"
#include "platform/dialogs/ModalDialog.h"
#include "platform/printing/Printers.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>

bool CommonDialog::showOpen(QWidget* owner) {
    return showFileDialog(owner, false);
}

bool CommonDialog::showSave(QWidget* owner) {
    return showFileDialog(owner, true);
}

bool CommonDialog::showFileDialog(QWidget* owner, bool save) {
    QString directory = initDir;
    directory.replace(u'\\', u'/');
    delete fileDialog;
    fileDialog = new QFileDialog(owner);
    QFileDialog& dialog = *fileDialog;
    if (!dialogTitle.isEmpty())
        dialog.setWindowTitle(dialogTitle);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(!save && (flags & FileMustExist) ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(flags & OverwritePrompt));
    dialog.setDirectory(QDir(directory).absolutePath());
    dialog.setNameFilter(filter);
    dialog.selectFile(fileName);
    if (ModalDialog::exec(dialog) != QDialog::Accepted)
        return !cancelError;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    fileName = chosen.first();
    return true;
}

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
    // The dialog lists the queues as they were when it opened. One that has
    // gone since is no printer Qt can set: picking it or accepting it leaves
    // the printer on another one (the one it had, or the service's first),
    // where the page must not go.
    const QComboBox* const queues = printDialog->findChild<QComboBox*>(QStringLiteral("printers"));
    if (queues && Printers::deviceName(printer) != Printers::fileDestination &&
        printer.printerName() != queues->currentText()) {
        qCInfo(logDialogs, "the printer \"%ls\" chosen in the print dialog is gone",
               qUtf16Printable(queues->currentText()));
        return false;
    }
    file.apply();
    fromPage = qint16(printer.fromPage());
    toPage = qint16(printer.toPage());
    return true;
}
