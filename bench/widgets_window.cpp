// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's widgets and nothing else: a window of the chart's size and
// font with 61 line edits, 15 empty captions, the three legend
// lines and the six buttons, laid out in a plain grid, with none of the
// program's own code. What Qt's real boxes cost by themselves, for reading
// the start-up benchmark's figures.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Widgets"));
    window.setFixedSize(792, 573);
    QFont font = window.font();
    font.setPixelSize(11);
    window.setFont(font);
    for (int i = 0; i < 61; ++i)
        (new QLineEdit(&window))->setGeometry(4 + i / 16 * 144, 4 + i % 16 * 35, 107, 14);
    for (int i = 0; i < 15; ++i)
        (new QLabel(&window))->setGeometry(4 + i / 8 * 144, 20 + i % 8 * 70, 108, 15);
    const char* legend[] = {"Player in White", "Score in Yellow", "Winner in Green"};
    for (int i = 0; i < 3; ++i)
        (new QLabel(QLatin1String(legend[i]), &window))->setGeometry(611, 9 + i * 14, 113, 13);
    const char* buttons[] = {
        "Randomize Players", "Randomize Games", "Update", "Save", "Load", "Print"};
    for (int i = 0; i < 6; ++i)
        (new QPushButton(QLatin1String(buttons[i]), &window))
            ->setGeometry(584, 360 + i * 28, 111, 21);
    window.show();
    return app.exec();
}
