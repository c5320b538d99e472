// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CommonDialog.h"

#include "platform/ModalDialog.h"

#include <QDir>
#include <QFileDialog>

bool CommonDialog::showOpen(QWidget* owner) {
    return showFileDialog(owner, false);
}

bool CommonDialog::showSave(QWidget* owner) {
    return showFileDialog(owner, true);
}

bool CommonDialog::showFileDialog(QWidget* owner, bool save) {
    QString directory = initDir;
    // Qt separates folders with "/" here, so ".\" becomes "./", which absolutePath below turns
    // into the current directory.
    directory.replace(u'\\', u'/');
    delete fileDialog;
    fileDialog = new QFileDialog(owner);
    QFileDialog& dialog = *fileDialog;
    if (!dialogTitle.isEmpty())
        dialog.setWindowTitle(dialogTitle);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // FileMustExist counts only for opening; a save may always name a new file.
    dialog.setFileMode(!save && (flags & FileMustExist) ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
    // Qt's option is the reverse of the flag: flags of 0x2 turn it off, and Qt then asks before
    // overwriting.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(flags & OverwritePrompt));
    dialog.setDirectory(QDir(directory).absolutePath());
    dialog.setNameFilter(filter);
    dialog.selectFile(fileName);
    // With cancelError off, a cancelled dialog returns true and leaves fileName unchanged, so such
    // a caller cannot tell it from an accepted one.
    if (ModalDialog::exec(dialog) != QDialog::Accepted)
        return !cancelError;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    fileName = chosen.first();
    return true;
}
