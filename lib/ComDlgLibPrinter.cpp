// SPDX-License-Identifier: GPL-3.0-or-later
// ComDlgLib's printer question, which is part of the printing module (see
// PrintingModule.h).
#include "lib/ComDlgLib.h"

#include "platform/Log.h"
#include "platform/Printers.h"

#include <limits>
#include <optional>

namespace {

// Both ends of the range are accepted: 32767 passes and 32768 gives nullopt. Checking before the
// cast keeps a large page number from turning into a different one.
std::optional<qint16> narrowed(qint32 value) {
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(value);
}

} // namespace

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
    // The caller's numbers are written only here, so a cancelled or refused call leaves them as
    // they were.
    printValue1 = dialog.fromPage;
    printValue2 = dialog.toPage;
    // The accepted dialog has made the user's printer the current one, so its name can be read
    // only after showPrinter returns.
    return Printers::deviceName(Printers::current());
}
