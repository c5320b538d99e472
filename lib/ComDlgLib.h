// SPDX-License-Identifier: GPL-3.0-or-later
// ComDlgLib: three one-call questions to the user.
//
// ShowOpenDialog and ShowSaveDialog ask for a file, ShowPrinterDialog for a
// printer. Each returns the chosen path or printer device name, or the empty
// text when the user cancelled or anything failed; none shows a message or
// passes a failure on. All three drive the one dialog object of the hidden
// window frmComDlgLib, made at the first call and kept until the program
// ends; a call sets only its own settings, and every other setting keeps what
// an earlier call left in it (a title, once given, stays).
#pragma once

#include "platform/dialogs/CommonDialog.h"

#include <QString>
#include <QWidget>

// The hidden window that hosts the dialog object. It is never shown.
class frmComDlgLib : public QWidget {
    Q_OBJECT
public:
    // The one instance, made at first use.
    static frmComDlgLib& instance();

    // Lays the hidden window over the program's active window, so that the
    // dialogs it owns open centred over it.
    void coverActiveWindow();

    CommonDialog ComDlg;

private:
    frmComDlgLib();
};

namespace ComDlgLib {

QString ShowOpenDialog(const QString& initialDirectory, const QString& filter, qint32 flags,
                       const QString& fileName, const QString& title);
QString ShowSaveDialog(const QString& initialDirectory, const QString& filter, qint32 flags,
                       const QString& fileName, const QString& title);
// printValue1 and printValue2 go to the print dialog's page range and come
// back from it when the dialog closes with OK. A value outside the 16-bit
// range shows no dialog.
QString ShowPrinterDialog(qint32& printValue1, qint32& printValue2);

} // namespace ComDlgLib
