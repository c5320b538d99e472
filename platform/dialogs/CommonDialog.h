// SPDX-License-Identifier: GPL-3.0-or-later
// One dialog object for the file-open, file-save and print dialogs.
//
// The settings are plain members that stay between showings: a caller sets
// the ones it needs and every other keeps what an earlier showing left. Each
// Show function shows its dialog modally and returns true when it closed
// normally; false when the dialog failed or, with cancelError set, when the
// user cancelled it. After an accepted file dialog fileName holds the full
// path of the chosen file; after an accepted print dialog the program's
// current printer is the one the user picked, set up as the user set it. A
// print dialog whose chosen printer left the printing service while it was
// open has failed, since the current printer cannot be that one. The
// print dialog offers a PDF file to print to in the current folder, and takes
// a relative file name from there.
//
// The file dialogs are the desktop's own where it offers one, Qt's otherwise.
// Beyond what the flags ask, the dialogs check nothing about the chosen
// path. A closed dialog is kept until the next one of its kind opens, so that
// a key still on its way to it goes on to the window the keyboard went back
// to (see ModalDialog).
#pragma once

#include <QPointer>
#include <QString>

class QFileDialog;
class QPrintDialog;
class QWidget;

class CommonDialog {
public:
    // Option bits for the file dialogs, as the caller's flags carry them.
    enum Flag : qint32 {
        OverwritePrompt = 0x2,
        FileMustExist = 0x1000,
    };

    QString fileName;
    QString dialogTitle; // an empty title leaves each dialog its own
    // The dialog's filters, each a pattern such as "*.vorrel" or a name with
    // its patterns, "Chart files (*.vorrel)"; ";;" between two filters.
    QString filter;
    QString initDir; // "\" or "/" separated; ".\" is the current directory
    qint32 flags = 0;
    bool cancelError = false;
    qint16 fromPage = 0; // the print dialog's page range
    qint16 toPage = 0;

    bool showOpen(QWidget* owner);
    bool showSave(QWidget* owner);
    bool showPrinter(QWidget* owner);

private:
    bool showFileDialog(QWidget* owner, bool save);

    QPointer<QFileDialog> fileDialog;
    QPointer<QPrintDialog> printDialog;
};
