// SPDX-License-Identifier: GPL-3.0-or-later
#include "lib/ComDlgLib.h"

#include <QApplication>

frmComDlgLib::frmComDlgLib() {
    setObjectName(QStringLiteral("frmComDlgLib"));
}

frmComDlgLib& frmComDlgLib::instance() {
    // Kept until the process ends, like the dialogs' settings.
    static frmComDlgLib* const host = new frmComDlgLib;
    return *host;
}

// With no active window, or when the hidden window is itself the active one, the geometry stays as
// the last call left it.
void frmComDlgLib::coverActiveWindow() {
    if (const QWidget* active = QApplication::activeWindow(); active && active != this)
        setGeometry(active->geometry());
}

namespace {

// The two file dialogs take the same settings; save says which one shows.
QString askForFile(bool save, const QString& initialDirectory, const QString& filter, qint32 flags,
                   const QString& fileName, const QString& title) {
    frmComDlgLib& host = frmComDlgLib::instance();
    host.coverActiveWindow();
    CommonDialog& dialog = host.ComDlg;
    // The dialog object is shared by open and save, so the title skipped here may come from either
    // kind of earlier call. The settings below are overwritten even when empty.
    if (!title.isEmpty())
        dialog.dialogTitle = title;
    dialog.initDir = initialDirectory;
    dialog.filter = filter;
    dialog.fileName = fileName;
    // Without this a cancelled dialog would return true, and the name suggested by the caller
    // would come back as if the user had chosen it.
    dialog.cancelError = true;
    dialog.flags = flags;
    const bool chosen = save ? dialog.showSave(&host) : dialog.showOpen(&host);
    // fileName went in as the suggestion; on success showFileDialog has replaced it with the
    // chosen path.
    return chosen ? dialog.fileName : QString();
}

} // namespace

QString ComDlgLib::ShowOpenDialog(const QString& initialDirectory, const QString& filter,
                                  qint32 flags, const QString& fileName, const QString& title) {
    return askForFile(false, initialDirectory, filter, flags, fileName, title);
}

QString ComDlgLib::ShowSaveDialog(const QString& initialDirectory, const QString& filter,
                                  qint32 flags, const QString& fileName, const QString& title) {
    return askForFile(true, initialDirectory, filter, flags, fileName, title);
}
