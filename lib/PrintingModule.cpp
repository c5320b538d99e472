// SPDX-License-Identifier: GPL-3.0-or-later
#include "lib/PrintingModule.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <dlfcn.h>

QString PrintingModule::printWindow(QWidget& window) {
    using Entry = decltype(&vorrel_print_window);
    // Loaded once and kept to the end, as Qt's printing keeps its printer.
    static Entry entry = nullptr;
    // Only a successful lookup is remembered: after a failure entry is still null, and the next
    // print tries to load again.
    if (!entry) {
        const QByteArray path = (QCoreApplication::applicationDirPath() +
                                 QStringLiteral("/modules/libvorrel-printing.so"))
                                    .toLocal8Bit();
        // RTLD_NOW resolves the library's functions during loading, so a missing one is reported
        // below instead of stopping the program midway through a print.
        if (void* library = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL))
            entry = reinterpret_cast<Entry>(dlsym(library, "vorrel_print_window"));
        if (!entry) {
            // This covers a failed dlopen and a failed dlsym alike. Reading dlerror clears it, so
            // the text is kept for both uses.
            const QString reason = QString::fromLocal8Bit(dlerror());
            qCInfo(logPrinting, "no printing module: %ls", qUtf16Printable(reason));
            return QStringLiteral("printing is not installed (%1).").arg(reason);
        }
    }
    entry(&window);
    return QString();
}
