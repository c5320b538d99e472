// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a screen of two monitors: it opens with its frame, title bar
// included, centred on the primary monitor, wherever that lies, and stays
// there. Read from outside the program, with the X tools, in the screen's
// own pixels.
//
// It runs on one of the X servers of tests/services/xserver started with
// monitors, or on the XWayland of a Wayland session of
// tests/services/wayland-session started with them, named by
// VORREL_TEST_XSERVER.
#include "ChartFixture.h"
#include "SwayTree.h"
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
    // Side by side, of one size, the first the primary: the one layout of
    // KWin's virtual outputs on Wayland.
    {"*1920x1080+0+0,1920x1080+1920+0", {960, 540}},
    {"*3840x2160+0+0,3840x2160+3840+0", {1920, 1080}},
};

// The window managers that differ from the others here. Under Enlightenment
// the frame moves once: it tells no frame before it has drawn one, and the
// frame opens a half title bar off the centre until the window, once framed,
// asks again; KWin on XWayland now and then places the frame by its corner,
// and the window asks again. sway centres the client area on the output that
// has the focus, where the window asked for it or not, with the title bar
// that it draws in its compositor above, which the X tools cannot see: the
// client area is what stands centred, and the test waits for sway to have
// taken the window in.
const struct Manner {
    const char* kind;
    bool movesOnce;
    bool centresClientArea;
} manners[] = {
    {"enlightenment", true, false},
    {"kwin-wayland", true, false},
    {"sway-wayland", false, true},
    {nullptr, false, false},
};

const Manner& manner() {
    const Manner* row = manners;
    while (row->kind && serverKind() != QLatin1String(row->kind))
        ++row;
    return *row;
}

// What stands centred on the primary monitor, on the screen; empty until the
// window manager has framed the window.
QRect placed(const QWidget& window) {
    if (!manner().centresClientArea)
        return XTools::screenFrame(window);
    return SwayTree::node(services() + "/sway.sock", window.winId()).isEmpty()
               ? QRect()
               : XTools::clientArea(window);
}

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
// it once). On sway the primary monitor is the output that has the focus.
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
    QTRY_VERIFY(!placed(chart.window).isNull());
    const QRect first = placed(chart.window);
    QTest::qWait(300);
    const QRect frame = placed(chart.window);
    if (!manner().movesOnce)
        QCOMPARE(frame, first);
    const int clientHeight = int(chart.window.height() * chart.window.devicePixelRatio());
    if (manner().centresClientArea)
        QCOMPARE(frame.height(), clientHeight);
    else
        QVERIFY(frame.height() > clientHeight);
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
