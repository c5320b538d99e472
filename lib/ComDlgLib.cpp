// SPDX-License-Identifier: GPL-3.0-or-later
#include "lib/ComDlgLib.h"

#include "platform/core/Log.h"
#include "platform/printing/Printers.h"

#include <QApplication>
#include <limits>
#include <optional>

// Shows the file and print dialogs through one shared host form. Each request lays the host over
// the active window, fills in the host's ComDlg and then shows it. Because ComDlg is shared, a
// setting that a request does not assign stays as it was left before. A cancelled dialog comes
// back as an empty string.
frmComDlgLib::frmComDlgLib() {
    setObjectName(QStringLiteral("frmComDlgLib"));
}

// Built on first use, so the QApplication must exist by then. Nothing deletes the host, so no
// widget is destroyed during static clean-up, after the application object may have gone.
frmComDlgLib& frmComDlgLib::instance() {
    // Kept until the process ends, like the dialogs' settings.
    static frmComDlgLib* const host = new frmComDlgLib;
    return *host;
}

void frmComDlgLib::coverActiveWindow() {
    // The host can itself be the active window; then, or with none active, it stays where it is.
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
    // An empty title leaves the one already set.
    if (!title.isEmpty())
        dialog.dialogTitle = title;
    dialog.initDir = initialDirectory;
    dialog.filter = filter;
    dialog.fileName = fileName;
    dialog.cancelError = true;
    dialog.flags = flags;
    const bool chosen = save ? dialog.showSave(&host) : dialog.showOpen(&host);
    // fileName began as the caller's suggestion, so a cancel must not return it.
    return chosen ? dialog.fileName : QString();
}

// Guards the narrowing: 32767 passes, while 32768 gives nullopt where a bare cast would wrap to
// -32768.
std::optional<qint16> narrowed(qint32 value) {
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(value);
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

QString ComDlgLib::ShowPrinterDialog(qint32& printValue1, qint32& printValue2) {
    frmComDlgLib& host = frmComDlgLib::instance();
    host.coverActiveWindow();
    CommonDialog& dialog = host.ComDlg;
    const auto unfit = [](qint32 value) {
        qCInfo(logDialogs, "page %d does not fit the print dialog; none shown", value);
        return QString();
    };
    const std::optional<qint16> first = narrowed(printValue1);
    if (!first)
        return unfit(printValue1);
    dialog.fromPage = *first;
    const std::optional<qint16> second = narrowed(printValue2);
    if (!second)
        return unfit(printValue2);
    dialog.toPage = *second;
    dialog.cancelError = true;
    if (!dialog.showPrinter(&host))
        return QString();
    // The caller's page numbers change only here, once the dialog is accepted; every earlier
    // return leaves them alone.
    printValue1 = dialog.fromPage;
    printValue2 = dialog.toPage;
    return Printers::deviceName(Printers::current());
}
