// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frmVorrel.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Fonts.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // Read while the application connects to the display: both take some
    // 10 ms, and the first box made would wait for the fonts.
    std::thread fonts = Fonts::readConfiguration();
    Desktop::choosePlatform();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vorrel"));
    QApplication::setDesktopFileName(QStringLiteral("org.vorrel.Vorrel"));
    fonts.join();
    frmVorrel window(frmVorrel::Start::Shown);
    return app.exec();
}
