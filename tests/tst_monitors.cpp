// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a screen of two monitors: it opens with its frame, title bar
// included, centred on the primary monitor, wherever that lies, and stays
// there. Read from outside the program, with the X tools, in the screen's
// own pixels.
//
// It runs on one of the X servers of tests/services/xserver started with
// monitors, named by VORREL_TEST_XSERVER.
#include "ChartFixture.h"
#include "XTools.h"

#include <QApplication>
#include <QFile>
#include <QScreen>

using XTools::serverKind;
using XTools::services;

namespace {

// Each layout the servers are started with, and the middle of its primary
// monitor on the screen, in device pixels. The second half is the first at
// twice the size, for twice the scale: a high-density screen's monitors.
const struct Layout {
    const char* monitors;
    QPoint primaryCentre;
} layouts[] = {
    {"1920x1080+0+0,*1920x1080+1920+0", {2880, 540}},
    {"1920x1080+0+0,*1920x1080+0+1080", {960, 1620}},
    {"1920x1080+0+0,*1280x1024+1920+0", {2560, 512}},
    {"*1280x1024+0+0,2560x1440+1280+0", {640, 512}},
    {"3840x2160+0+0,*3840x2160+3840+0", {5760, 1080}},
    {"3840x2160+0+0,*3840x2160+0+2160", {1920, 3240}},
    {"3840x2160+0+0,*2560x2048+3840+0", {5120, 1024}},
    {"*2560x2048+0+0,5120x2880+2560+0", {1280, 1024}},
};

// The window managers under which the frame moves once: Enlightenment tells
// no frame before it has drawn one, and the frame opens a half title bar off
// the centre until the window, once framed, asks again.
const QStringList movesOnce = {"enlightenment"};

// The monitors of the test's server, as it was started.
QString monitors() {
    QFile file(services() + "/monitors");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().trimmed()) : QString();
}

QString describe(const QRect& frame) {
    return QStringLiteral("frame %1,%2 %3x%4 on %5")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .arg(monitors());
}

} // namespace

class TestMonitors : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void frameCentredOnPrimary();
};

void TestMonitors::initTestCase() {
    qInfo("window manager: %s, monitors %s", qPrintable(serverKind()), qPrintable(monitors()));
    // The server holds the two monitors, as Qt sees them too.
    QCOMPARE(QGuiApplication::screens().size(), 2);
}

// The frame's middle lies on the primary monitor's, within a device pixel at
// the scale, and does not move afterwards (but where the window manager moves
// it once).
void TestMonitors::frameCentredOnPrimary() {
    const Layout* layout = std::find_if(std::begin(layouts), std::end(layouts),
                                        [](const Layout& l) { return monitors() == l.monitors; });
    QVERIFY2(layout != std::end(layouts), qPrintable("no such layout: " + monitors()));
    // The pointer on the primary monitor, where a user who starts the
    // program from there has it: awesome puts a new window on the monitor
    // that holds the pointer, keeping its place relative to that monitor.
    XTools::run("xdotool", {"mousemove", QString::number(layout->primaryCentre.x()),
                            QString::number(layout->primaryCentre.y())});
    ChartFixture chart(frmVorrel::Start::Shown);
    QVERIFY(QTest::qWaitForWindowExposed(&chart.window));
    QTRY_VERIFY(!XTools::screenFrame(chart.window).isNull());
    const QRect first = XTools::screenFrame(chart.window);
    QTest::qWait(300);
    const QRect frame = XTools::screenFrame(chart.window);
    if (!movesOnce.contains(serverKind()))
        QCOMPARE(frame, first);
    QVERIFY(frame.height() > chart.window.height() * chart.window.devicePixelRatio());
    // Twice the distance between the two middles, in whole pixels.
    const QPoint off =
        frame.topLeft() * 2 + QPoint(frame.width(), frame.height()) - layout->primaryCentre * 2;
    const int slack = 2 * int(chart.window.devicePixelRatio());
    QVERIFY2(std::abs(off.x()) <= slack && std::abs(off.y()) <= slack, qPrintable(describe(frame)));
}

int main(int argc, char* argv[]) {
    XTools::useDisplay(services() + "/display");
    QApplication app(argc, argv);
    TestMonitors test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_monitors.moc"
