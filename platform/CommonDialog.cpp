// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CommonDialog.h"

#include "platform/Printers.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// The dialogs belong to a window that is never shown, which cannot take the
// focus back when they close: the window that had it before gets it again,
// so that the keyboard goes on where it was. The window manager may have
// given it the focus already, while the dialog still blocked it, so the
// program takes it as active itself too: with a screen reader listening, Qt
// passes keys on only in the window it takes as active.
class FocusReturns {
public:
    FocusReturns() : window(QApplication::activeWindow()) {}
    ~FocusReturns() {
        if (!window)
            return;
        window->activateWindow();
        QApplication::setActiveWindow(window);
    }

private:
    QPointer<QWidget> window;
};

} // namespace

bool CommonDialog::showOpen(QWidget* owner) {
    return showFileDialog(owner, false);
}

bool CommonDialog::showSave(QWidget* owner) {
    return showFileDialog(owner, true);
}

bool CommonDialog::showFileDialog(QWidget* owner, bool save) {
    QString directory = initDir;
    directory.replace(u'\\', u'/');
    const FocusReturns focus;
    QFileDialog dialog(owner);
    if (!dialogTitle.isEmpty())
        dialog.setWindowTitle(dialogTitle);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(!save && (flags & FileMustExist) ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(flags & OverwritePrompt));
    dialog.setDirectory(QDir(directory).absolutePath());
    dialog.setNameFilter(filter);
    dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted)
        return !cancelError;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    fileName = chosen.first();
    return true;
}

bool CommonDialog::showPrinter(QWidget* owner) {
    QPrinter& printer = Printers::current();
    printer.setFromTo(fromPage, toPage);
    const FocusReturns focus;
    QPrintDialog dialog(&printer, owner);
    if (dialog.exec() != QDialog::Accepted)
        return !cancelError;
    fromPage = qint16(printer.fromPage());
    toPage = qint16(printer.toPage());
    return true;
}
