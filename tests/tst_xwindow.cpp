// The window on a real X server with a window manager: what the window
// manager is told, and what a capture of the screen holds.
#include "ChartFixture.h"

#include "app/ChartLayout.h"
#include "lib/BitmapLib.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QScreen>

namespace {

QString xprop(const QWidget& window, const QString& property) {
    QProcess process;
    process.start("xprop", {"-id", QString::number(window.winId()), property});
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Shows the window and waits until the window manager has framed it.
void showFramed(frmVorrel& window) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(window.frameGeometry().size() != window.size());
    QTest::qWait(100);
}

QColor chartBackground() {
    return Colour::toQColor(ChartLayout::chartBackground);
}

} // namespace

class TestXWindow : public QObject {
    Q_OBJECT
private slots:
    void toldToWindowManager();
    void captureIncludesFrame();
    void captureOfClientArea();
    void captureAfterDialogShowsChart();
};

void TestXWindow::toldToWindowManager() {
    ChartFixture chart;
    showFramed(chart.window);
    QVERIFY(xprop(chart.window, "_NET_WM_STATE").contains("_NET_WM_STATE_SKIP_TASKBAR"));
    QVERIFY(xprop(chart.window, "WM_NAME").contains("\"Vorrel\""));
    const QString hints = xprop(chart.window, "WM_NORMAL_HINTS");
    QVERIFY2(hints.contains("minimum size: 792 by 573") &&
                 hints.contains("maximum size: 792 by 573"),
             qPrintable(hints));
    QVERIFY(xprop(chart.window, "_NET_WM_ICON").contains("Icon (32 x 32)"));
}

void TestXWindow::captureIncludesFrame() {
    ChartFixture chart;
    ChartFixture::type(chart.winner(), "Champion");
    showFramed(chart.window);
    const Picture picture = BitmapLib::CaptureFormPicture(&chart.window);
    QVERIFY(!picture.isEmpty());
    const QRect frame = chart.window.frameGeometry();
    const qreal ratio = chart.window.devicePixelRatio();
    QCOMPARE(picture.bitmap().size(), frame.size() * ratio);
    const double dpi = chart.window.screen()->logicalDotsPerInch() * ratio;
    QCOMPARE(picture.width(), qint32(std::lround(frame.width() * ratio * 2540 / dpi)));
    QCOMPARE(picture.height(), qint32(std::lround(frame.height() * ratio * 2540 / dpi)));

    // The title bar above the client area, and the chart in it.
    const QPoint client = chart.window.geometry().topLeft() - frame.topLeft();
    QVERIFY(client.y() > 0);
    const QImage& image = picture.bitmap();
    QVERIFY(image.pixelColor(frame.width() / 2, client.y() / 2) != chartBackground());
    QCOMPARE(image.pixelColor(client + QPoint(1, 1)), chartBackground());
    const QPoint winner = client + chart.winner()->geometry().center();
    QCOMPARE(image.pixelColor(winner + QPoint(40, 0)), Colour::toQColor(ChartLayout::winnerBack));
}

void TestXWindow::captureOfClientArea() {
    ChartFixture chart;
    showFramed(chart.window);
    const Picture picture = BitmapLib::CaptureWindowPicture(&chart.window, 1, 0, 0, 792, 573);
    QCOMPARE(picture.bitmap().size(), QSize(792, 573) * chart.window.devicePixelRatio());
    QCOMPARE(picture.bitmap().pixelColor(1, 1), chartBackground());
}

// A dialog that has just closed over the chart is not in the picture.
void TestXWindow::captureAfterDialogShowsChart() {
    ChartFixture chart;
    showFramed(chart.window);
    QDialog dialog(&chart.window);
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, Qt::magenta);
    dialog.setPalette(palette);
    dialog.setAutoFillBackground(true);
    dialog.resize(400, 300);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::qWait(100);
    const QRect covered = dialog.frameGeometry();
    dialog.close();
    const Picture picture = BitmapLib::CaptureFormPicture(&chart.window);
    const QRect frame = chart.window.frameGeometry();
    const QImage& image = picture.bitmap();
    int magenta = 0;
    for (int y = covered.top(); y < covered.bottom(); y += 7)
        for (int x = covered.left(); x < covered.right(); x += 7)
            magenta += image.pixelColor(QPoint(x, y) - frame.topLeft()) == QColor(Qt::magenta);
    QCOMPARE(magenta, 0);
}

int main(int argc, char* argv[]) {
    QFile display(qEnvironmentVariable("VORREL_TEST_SERVICES") + "/xserver/display");
    if (!display.open(QIODevice::ReadOnly))
        qFatal("no X server was started for this test");
    qputenv("DISPLAY", display.readAll().trimmed());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestXWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_xwindow.moc"
