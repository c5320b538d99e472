// SPDX-License-Identifier: GPL-3.0-or-later
// The empty window with one line of text on it: what the first use of fonts
// adds to start-up, for reading the start-up benchmark's figures.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Vorrel"));
    window.setWindowTitle(QStringLiteral("Text"));
    window.resize(792, 573);
    window.show();
    return app.exec();
}
