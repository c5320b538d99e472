// SPDX-License-Identifier: GPL-3.0-or-later
// Command benchmark: how long the chart's commands take, as medians of many
// runs on the real window. Prints figures; it checks nothing.
#include "app/ChartFile.h"
#include "app/ChartLayout.h"
#include "app/frmVorrel.h"
#include "lib/BitmapLib.h"
#include "platform/files/ProfileFile.h"
#include "platform/printing/Printer.h"
#include "platform/widgets/TextBox.h"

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

// The median time of work; prepare, when given, runs untimed before each run.
double medianMicroseconds(int runs, const std::function<void()>& work,
                          const std::function<void(int)>& prepare = {}) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare(i);
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1000.0);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void report(const char* what, double microseconds) {
    std::printf("%-56s %12.1f us\n", what, microseconds);
}

// The process's resident memory now and at its peak since the last reset, in KiB.
long statusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    return 0;
}

void resetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void writeGamesList(const QString& path, int filler) {
    QFile games(path);
    games.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (int round = 1; round <= 4; ++round) {
        games.write(QStringLiteral("[Round%1]\r\n").arg(round).toLatin1());
        for (int key = 1; key <= 100; ++key)
            games.write(
                QStringLiteral("%1=Game number %1 of round %2\r\n").arg(key).arg(round).toLatin1());
    }
    // Other sections, never asked for, up to the given size.
    for (int section = 0; games.size() < filler; ++section) {
        games.write(QStringLiteral("[Notes%1]\r\n").arg(section).toLatin1());
        for (int key = 1; key <= 100; ++key)
            games.write(QStringLiteral("%1=Some note of a line\r\n").arg(key).toLatin1());
    }
}

QList<TextBox*> chartBoxes(frmVorrel& window) {
    QList<TextBox*> boxes;
    for (const ChartLayout::BoxAt& at : ChartLayout::chartFileOrder)
        boxes << window.findChild<TextBox*>(ChartLayout::objectName(at));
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

    const QList<TextBox*> boxes = chartBoxes(window);
    QTemporaryDir loadDir;
    // The largest chart Load accepts: every box full of characters that take
    // three bytes in UTF-8 and the longest to lay out.
    // First, while the window is idle, so that its peak memory is its own.
    const QString largest = loadDir.filePath("largest.vorrel");
    ChartFile::save(largest, QStringList(ChartFile::lineCount,
                                         QString(ChartFile::maxTextLength, QChar(0x674E))));
    const auto loadLargest = [&] {
        const ChartFile::Loaded chart = ChartFile::load(largest);
        for (int i = 0; i < boxes.size(); ++i)
            boxes[i]->setText(chart.lines.value(i));
        window.repaint();
    };
    const auto clearBoxes = [&] {
        for (TextBox* box : boxes)
            box->clear();
        window.repaint();
    };
    clearBoxes();
    const long before = statusKiB("VmRSS:");
    resetPeakMemory();
    QElapsedTimer loadTimer;
    loadTimer.start();
    loadLargest();
    const double firstLoad = loadTimer.nsecsElapsed() / 1000.0;
    const long peak = statusKiB("VmHWM:");
    report("Load the largest accepted chart, first time", firstLoad);
    report("Load the largest accepted chart", medianMicroseconds(10, [&] {
               clearBoxes();
               loadLargest();
           }));
    std::printf("%-56s %12.1f MiB\n", "Peak memory of that load above the idle window",
                (peak - before) / 1024.0);

    const QString gamesPath = QCoreApplication::applicationDirPath() + "/games.ini";
    writeGamesList(gamesPath, 0);
    report("Randomize Games, 100 games in each round",
           medianMicroseconds(100, [&] { button("cmdRandMatches")->click(); }));
    writeGamesList(gamesPath, int(ProfileFile::maxFileSize) - 4096);
    report("Randomize Games, a list just under the size cap",
           medianMicroseconds(20, [&] { button("cmdRandMatches")->click(); }));
    QFile::remove(gamesPath);

    // "Update" last: it turns the two randomize commands off.
    // Every name and score entered: each match is settled, through the final.
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setText(i % 2 ? QString::number(i) : QStringLiteral("Entrant %1").arg(i));
    report("Update, every match settled",
           medianMicroseconds(1000, [&] { button("cmdUpdate")->click(); }));
    // The scores turned round before each click: every match has a new
    // winner, whose boxes and name going on are all written anew.
    report("Update, every match settled anew",
           medianMicroseconds(
               1000, [&] { button("cmdUpdate")->click(); },
               [&](int run) {
                   for (int i = 1; i < boxes.size(); i += 2)
                       boxes[i]->setText(QString::number(run % 2 ? 1000 - i : i));
               }));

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

    // The first capture has the server start keeping the frame's pixels.
    const long idle = statusKiB("VmRSS:");
    resetPeakMemory();
    const Picture first = BitmapLib::CaptureFormPicture(&window);
    const long capturePeak = statusKiB("VmHWM:");
    std::printf("%-56s %12.1f MiB\n", "Peak memory of a capture above the idle window",
                (capturePeak - idle) / 1024.0);
    std::printf("%-56s %12.1f MiB\n", "One picture of the window",
                first.bitmap().sizeInBytes() / 1048576.0);
    report("Capture the window",
           medianMicroseconds(20, [&] { BitmapLib::CaptureFormPicture(&window); }));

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
