// SPDX-License-Identifier: GPL-3.0-or-later
// The printed picture is the window's own, whatever else the screen shows: a
// window kept above the chart, the chart partly past an edge of the screen,
// the print dialog still fading out under a compositing manager. Each page is
// printed through the real Print command and its print dialog to a PDF file,
// and the picture read back from the PDF must equal, pixel for pixel, what a
// screenshot shows of the window, frame and title bar included, while
// nothing covers it. A capture that fails prints nothing.
//
// It runs on one of the X servers of tests/support/xserver, named by
// VORREL_TEST_XSERVER: plain openbox, openbox under picom, or a server
// without the Composite extension, where the screen is all there is to read.
#include "ChartFixture.h"
#include "DialogDriver.h"
#include "XTools.h"

#include "lib/BitmapLib.h"
#include "platform/Printers.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QLoggingCategory>
#include <QScreen>
#include <QTemporaryDir>
#include <csignal>
#include <xcb/xcb.h>

namespace {

QString services() {
    return qEnvironmentVariable("VORREL_TEST_SERVICES") + "/" +
           qEnvironmentVariable("VORREL_TEST_XSERVER", "xserver");
}

QString serverKind() {
    QFile kind(services() + "/kind");
    return kind.open(QIODevice::ReadOnly) ? QString::fromUtf8(kind.readAll().trimmed()) : QString();
}

pid_t windowManager() {
    QFile pid(services() + "/wm.pid");
    return pid.open(QIODevice::ReadOnly) ? pid_t(pid.readAll().trimmed().toInt()) : 0;
}

QSize screenSize(const QWidget& window) {
    return window.screen()->geometry().size() * window.screen()->devicePixelRatio();
}

// A window of another kind kept above the others, as a chat or a video window
// set "always on top" is: magenta, over the middle of the chart and its title
// bar, and never taking the focus.
struct WindowAbove : QWidget {
    explicit WindowAbove(const QRect& over) {
        setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
        setAttribute(Qt::WA_ShowWithoutActivating);
        QPalette magenta = palette();
        magenta.setColor(QPalette::Window, Qt::magenta);
        setPalette(magenta);
        setAutoFillBackground(true);
        setGeometry(over);
    }
};

// The window and its frame as a screenshot shows them while nothing covers
// it and it lies inside the screen.
QImage uncovered(QWidget& window) {
    return XTools::settledScreenshot(XTools::screenFrame(window));
}

// How two pictures differ: their sizes, or the pixels they do not share as
// "n of m"; empty when they are the same.
QString differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return QStringLiteral("sizes %1x%2 and %3x%4")
            .arg(a.width())
            .arg(a.height())
            .arg(b.width())
            .arg(b.height());
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    if (count == 0)
        return QString();
    return QStringLiteral("%1 of %2 pixels differ").arg(count).arg(a.width() * a.height());
}

} // namespace

class TestCapture : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void printsWindowsOwnPixels_data();
    void printsWindowsOwnPixels();
    void failedCaptureGivesNoPicture_data();
    void failedCaptureGivesNoPicture();
    void screenReadWithoutComposite();

private:
    // Prints the chart through the Print command to a PDF file and reads the
    // picture back from it; null where nothing was printed.
    QImage print(ChartFixture& chart);
    // Shows the chart framed, with the keyboard; false where it never was.
    bool showActive(ChartFixture& chart);
    void requireComposite();

    QTemporaryDir dir;
    int prints = 0;
};

void TestCapture::initTestCase() {
    QVERIFY(dir.isValid());
    // The capture says why it gave no picture at the info level.
    QLoggingCategory::setFilterRules(QStringLiteral("vorrel.capture.info=true"));
}

void TestCapture::init() {
    // Each test starts with the window manager running, whatever the one
    // before did to it.
    if (const pid_t openbox = windowManager())
        ::kill(openbox, SIGCONT);
    // The mouse pointer in the screen's corner, away from the chart, so that
    // no button is drawn under it in one picture and not in another.
    QCursor::setPos(0, 0);
}

QImage TestCapture::print(ChartFixture& chart) {
    const QString pdf = dir.filePath(QStringLiteral("print-%1.pdf").arg(++prints));
    DialogDriver driver;
    // The dialog is answered once the screen shows all of it, as a user sees
    // it before choosing; under a compositing manager it has faded in.
    driver.choosePrinter(Printers::fileDestination, pdf, [](QDialog* dialog) {
        if (uncovered(*dialog).isNull())
            qWarning("the print dialog never stood still on the screen");
    });
    // A press of the button, as the keyboard gives it: the mouse pointer
    // stays where it was and no button is drawn under it.
    chart.button("cmdPrint")->click();
    if (!driver.done() || !driver.unexpectedDialogs.isEmpty()) {
        qWarning("the print dialog was not answered");
        return {};
    }
    if (!QFile::exists(pdf))
        return {};
    XTools::run("pdfimages", {"-png", pdf, dir.filePath("picture")});
    QImage image(dir.filePath("picture-000.png"));
    QFile::remove(dir.filePath("picture-000.png"));
    return image.convertToFormat(QImage::Format_RGB32);
}

bool TestCapture::showActive(ChartFixture& chart) {
    ChartFixture::type(chart.name(16, 0), "Hedda Ngu");
    ChartFixture::type(chart.score(16, 0), "3");
    chart.caption(16, 0)->setText("Table tennis");
    chart.window.show();
    if (!QTest::qWaitForWindowExposed(&chart.window))
        return false;
    chart.window.activateWindow();
    if (!QTest::qWaitForWindowActive(&chart.window))
        return false;
    // The keyboard on the Print button, as for a user who tabbed to it: no
    // text cursor blinks in the picture.
    chart.button("cmdPrint")->setFocus();
    return QTest::qWaitFor([&chart] { return XTools::screenFrame(chart.window).isValid(); });
}

void TestCapture::requireComposite() {
    if (serverKind() == "no-composite")
        QSKIP("without the Composite extension the picture is read off the screen");
}

// What lies over the window or past the screen's edge when Print is pressed,
// printed several times in a row: the print dialog closes over the chart each
// time, and under a compositing manager it is still fading out.
void TestCapture::printsWindowsOwnPixels_data() {
    QTest::addColumn<bool>("windowAbove");
    QTest::addColumn<QPointF>("past"); // how far the frame lies past the left and bottom edges
    QTest::newRow("only the print dialog") << false << QPointF();
    QTest::newRow("window kept above") << true << QPointF();
    QTest::newRow("past the left edge") << false << QPointF(0.4, 0);
    QTest::newRow("past the bottom edge") << false << QPointF(0, 0.4);
    QTest::newRow("past the bottom left corner, window above") << true << QPointF(0.3, 0.3);
}

void TestCapture::printsWindowsOwnPixels() {
    QFETCH(bool, windowAbove);
    QFETCH(QPointF, past);
    requireComposite();
    ChartFixture chart;
    QVERIFY(showActive(chart));
    const QImage expected = uncovered(chart.window);
    QVERIFY(!expected.isNull());

    const QRect frame = XTools::screenFrame(chart.window);
    if (!past.isNull()) {
        const QSize screen = screenSize(chart.window);
        const qreal ratio = chart.window.devicePixelRatio();
        const QPoint to(past.x() > 0 ? -int(frame.width() * past.x()) : frame.x(),
                        past.y() > 0 ? screen.height() - int(frame.height() * (1 - past.y()))
                                     : frame.y());
        chart.window.move(to / ratio);
        // Within a pixel of the scale: the frame's border is one pixel wide.
        QTRY_VERIFY((XTools::screenFrame(chart.window).topLeft() - to).manhattanLength() <=
                    2 * ratio);
    }
    std::unique_ptr<WindowAbove> above;
    if (windowAbove) {
        const QRect at = XTools::screenFrame(chart.window);
        const qreal ratio = chart.window.devicePixelRatio();
        above = std::make_unique<WindowAbove>(
            QRect(at.topLeft() / ratio + QPoint(200, 5), QSize(300, 250)));
        above->show();
        QVERIFY(QTest::qWaitForWindowExposed(above.get()));
        QTRY_VERIFY(XTools::xprop(*above, "_NET_WM_STATE").contains("_NET_WM_STATE_ABOVE"));
        // It lies over the chart on the screen.
        QTRY_VERIFY(
            XTools::screenshot(XTools::screenFrame(*above)).pixelColor(QPoint(150, 150) * ratio) ==
            QColor(Qt::magenta));
        QVERIFY(chart.window.isActiveWindow());
    }

    for (int round = 1; round <= 3; ++round) {
        const QImage printed = print(chart);
        QVERIFY2(!printed.isNull(), qPrintable(QStringLiteral("print %1 gave no page").arg(round)));
        const QString difference = differing(printed, expected);
        if (!difference.isEmpty()) {
            printed.save(dir.filePath("printed.png"));
            expected.save(dir.filePath("expected.png"));
            dir.setAutoRemove(false);
        }
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("print %1: %2 (see %3)")
                                                      .arg(round)
                                                      .arg(difference)
                                                      .arg(dir.path())));
    }
}

// Whatever fails while the picture is taken, nothing is printed, nothing
// hangs, and the reason is logged.
void TestCapture::failedCaptureGivesNoPicture_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("window manager never answers") << "silent window manager"
                                                  << "the window manager did not answer";
    QTest::newRow("frame window gone") << "frame destroyed"
                                       << "is gone";
    QTest::newRow("server keeps no pixels of a hidden window") << "hidden"
                                                               << "keeps no pixels of the frame";
}

void TestCapture::failedCaptureGivesNoPicture() {
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    requireComposite();
    ChartFixture chart;
    QVERIFY(showActive(chart));
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QRegularExpression::escape(reason)));
    if (fault == "silent window manager") {
        const pid_t openbox = windowManager();
        QVERIFY(openbox > 0);
        QCOMPARE(::kill(openbox, SIGSTOP), 0);
        QVERIFY(print(chart).isNull());
        ::kill(openbox, SIGCONT);
        return;
    }
    if (fault == "frame destroyed") {
        // The frame is the window manager's; any program may destroy it, and
        // the chart's own window with it.
        const QString tree =
            XTools::run("xwininfo", {"-tree", "-id", QString::number(chart.window.winId())});
        const QString parent =
            QRegularExpression(R"(Parent window id: (0x[0-9a-f]+))").match(tree).captured(1);
        QVERIFY(!parent.isEmpty());
        xcb_connection_t* c =
            qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        xcb_destroy_window(c, xcb_window_t(parent.toUInt(nullptr, 16)));
        xcb_flush(c);
    } else {
        chart.window.hide();
    }
    QVERIFY(BitmapLib::CaptureFormPicture(&chart.window).isEmpty());
}

// A server without the Composite extension leaves the screen: the picture of
// a window that nothing covers is still exactly its frame, and the log says
// why anything over the window would be in it.
void TestCapture::screenReadWithoutComposite() {
    if (serverKind() != "no-composite")
        QSKIP("this server has the Composite extension");
    ChartFixture chart;
    QVERIFY(showActive(chart));
    const QImage expected = uncovered(chart.window);
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("no Composite extension"));
    const QString difference = differing(print(chart), expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

int main(int argc, char* argv[]) {
    XTools::useDisplay(services() + "/display");
    QApplication app(argc, argv);
    TestCapture test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_capture.moc"
