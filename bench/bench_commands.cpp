// Command benchmark: how long the chart's commands take, as medians of many
// runs on the real window. Prints figures; it checks nothing.
#include "app/ChartFile.h"
#include "app/frmVorrel.h"
#include "lib/BitmapLib.h"
#include "platform/Printer.h"
#include "platform/TextBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double medianMicroseconds(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1000.0);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void report(const char* what, double microseconds) {
    std::printf("%-52s %12.1f us\n", what, microseconds);
}

QList<TextBox*> chartBoxes(frmVorrel& window) {
    QList<TextBox*> boxes;
    for (int round : {16, 8, 4, 2})
        for (int slot = 0; slot < round; ++slot)
            boxes << window.findChild<TextBox*>(
                         QStringLiteral("txtVorrel%1Name_%2").arg(round).arg(slot))
                  << window.findChild<TextBox*>(
                         QStringLiteral("txtScore%1_%2").arg(round).arg(slot));
    boxes << window.findChild<TextBox*>("txtWinner");
    return boxes;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    frmVorrel window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::fprintf(stderr, "the window was not shown; capture figures are off\n");
    const auto button = [&](const char* name) { return window.findChild<QPushButton*>(name); };

    QFile games(QCoreApplication::applicationDirPath() + "/games.ini");
    games.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (int round = 1; round <= 4; ++round) {
        games.write(QStringLiteral("[Round%1]\r\n").arg(round).toLatin1());
        for (int key = 1; key <= 100; ++key)
            games.write(
                QStringLiteral("%1=Game number %1 of round %2\r\n").arg(key).arg(round).toLatin1());
    }
    games.close();
    report("Randomize Games, 100 games in each round",
           medianMicroseconds(100, [&] { button("cmdRandMatches")->click(); }));
    games.remove();

    // "Update" last: it turns the two randomize commands off.
    // Every name and score entered: each match is settled, through the final.
    const QList<TextBox*> boxes = chartBoxes(window);
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setText(i % 2 ? QString::number(i) : QStringLiteral("Entrant %1").arg(i));
    report("Update, every match settled",
           medianMicroseconds(1000, [&] { button("cmdUpdate")->click(); }));

    QTemporaryDir dir;
    const QString path = dir.filePath("bench.vorrel");
    QStringList texts;
    for (TextBox* box : boxes)
        texts << box->text();
    report("Save a chart (without the dialog)",
           medianMicroseconds(200, [&] { ChartFile::save(path, texts); }));
    report("Load a chart (without the dialog)", medianMicroseconds(200, [&] {
               const ChartFile::Loaded chart = ChartFile::load(path);
               for (int i = 0; i < boxes.size(); ++i)
                   boxes[i]->setText(chart.lines.value(i));
           }));

    const QString pdf = dir.filePath("bench.pdf");
    report("Capture and print to a PDF file", medianMicroseconds(10, [&] {
               QPrinter printer(QPrinter::HighResolution);
               printer.setOutputFormat(QPrinter::PdfFormat);
               printer.setOutputFileName(pdf);
               Printer device(printer);
               BitmapLib::PrintPictureFitted(device, BitmapLib::CaptureFormPicture(&window));
               device.endDocument();
           }));
    return 0;
}
