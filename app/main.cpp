// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frmVorrel.h"
#include "platform/Desktop.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    Desktop::choosePlatform();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vorrel"));
    QApplication::setDesktopFileName(QStringLiteral("org.vorrel.Vorrel"));
    frmVorrel window;
    window.show();
    return app.exec();
}
