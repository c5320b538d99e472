// The window on a real X server with a window manager: what the window
// manager is told, and what a capture of the screen holds.
#include "ChartFixture.h"

#include "app/ChartLayout.h"
#include "lib/BitmapLib.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QThread>
#include <memory>
#include <vector>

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

// The window's frame on the screen as the X tools tell it, in the screen's
// pixels: the client area from xwininfo, grown by the window manager's
// _NET_FRAME_EXTENTS.
QRect screenFrame(const QWidget& window) {
    QProcess info;
    info.start("xwininfo", {"-id", QString::number(window.winId())});
    info.waitForFinished(10000);
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    const auto field = [&text](const char* name) {
        return QRegularExpression(QStringLiteral("%1:\\s+(-?\\d+)").arg(name))
            .match(text)
            .captured(1)
            .toInt();
    };
    const QStringList extents = xprop(window, "_NET_FRAME_EXTENTS").section('=', 1).split(',');
    if (extents.size() != 4)
        return {};
    const QRect client(field("Absolute upper-left X"), field("Absolute upper-left Y"),
                       field("Width"), field("Height"));
    return client.adjusted(-extents[0].toInt(), -extents[2].toInt(), extents[1].toInt(),
                           extents[3].toInt());
}

} // namespace

class TestXWindow : public QObject {
    Q_OBJECT
private slots:
    void toldToWindowManager();
    void captureIncludesFrame();
    void captureOfClientArea();
    void captureAfterDialogShowsChart_data();
    void captureAfterDialogShowsChart();
};

void TestXWindow::toldToWindowManager() {
    ChartFixture chart;
    showFramed(chart.window);
    QVERIFY(xprop(chart.window, "_NET_WM_STATE").contains("_NET_WM_STATE_SKIP_TASKBAR"));
    QVERIFY(xprop(chart.window, "WM_NAME").contains("\"Vorrel\""));
    const QString hints = xprop(chart.window, "WM_NORMAL_HINTS");
    const QSize size = QSize(792, 573) * chart.window.devicePixelRatio();
    const QString fixed = QStringLiteral("%1 by %2").arg(size.width()).arg(size.height());
    QVERIFY2(hints.contains("minimum size: " + fixed) && hints.contains("maximum size: " + fixed),
             qPrintable(hints));
    QVERIFY(xprop(chart.window, "_NET_WM_ICON").contains("Icon (32 x 32)"));
}

void TestXWindow::captureIncludesFrame() {
    ChartFixture chart;
    ChartFixture::type(chart.winner(), "Champion");
    showFramed(chart.window);
    const Picture picture = BitmapLib::CaptureFormPicture(&chart.window);
    QVERIFY(!picture.isEmpty());
    // Exactly the frame's pixels of the screen, at any scale.
    const QRect frame = screenFrame(chart.window);
    QVERIFY(frame.isValid());
    QCOMPARE(picture.bitmap().size(), frame.size());
    const qreal ratio = chart.window.devicePixelRatio();
    const double dpi = chart.window.screen()->logicalDotsPerInch() * ratio;
    QCOMPARE(picture.width(), qint32(std::lround(frame.width() * 2540 / dpi)));
    QCOMPARE(picture.height(), qint32(std::lround(frame.height() * 2540 / dpi)));

    // The title bar above the client area, and the chart in it.
    const QPoint client =
        (chart.window.geometry().topLeft() - chart.window.frameGeometry().topLeft()) * ratio;
    QVERIFY(client.y() > 0);
    const QImage& image = picture.bitmap();
    QVERIFY(image.pixelColor(frame.width() / 2, client.y() / 2) != chartBackground());
    QCOMPARE(image.pixelColor(client + QPoint(2, 2) * ratio), chartBackground());
    const QPoint winner = client + (chart.winner()->geometry().center() + QPoint(40, 0)) * ratio;
    QCOMPARE(image.pixelColor(winner), Colour::toQColor(ChartLayout::winnerBack));
}

void TestXWindow::captureOfClientArea() {
    ChartFixture chart;
    showFramed(chart.window);
    const QSize size = QSize(792, 573) * chart.window.devicePixelRatio();
    const Picture picture =
        BitmapLib::CaptureWindowPicture(&chart.window, 1, 0, 0, size.width(), size.height());
    QCOMPARE(picture.bitmap().size(), size);
    QCOMPARE(picture.bitmap().pixelColor(2, 2), chartBackground());
}

// A dialog that has just closed over the chart, its title bar included, is
// not in the picture, also while every core is busy.
void TestXWindow::captureAfterDialogShowsChart_data() {
    QTest::addColumn<bool>("busy");
    QTest::newRow("idle") << false;
    QTest::newRow("every core busy") << true;
}

void TestXWindow::captureAfterDialogShowsChart() {
    QFETCH(bool, busy);
    ChartFixture chart;
    showFramed(chart.window);
    std::vector<std::unique_ptr<QProcess>> load;
    for (int i = 0; busy && i < QThread::idealThreadCount(); ++i) {
        load.push_back(std::make_unique<QProcess>());
        load.back()->start("sh", {"-c", "while :; do :; done"});
    }
    const auto stop = qScopeGuard([&load] {
        for (auto& process : load) {
            process->kill();
            process->waitForFinished();
        }
    });
    for (int round = 0; round < 5; ++round) {
        QDialog dialog(&chart.window);
        QPalette palette = dialog.palette();
        palette.setColor(QPalette::Window, Qt::magenta);
        dialog.setPalette(palette);
        dialog.setAutoFillBackground(true);
        dialog.setGeometry(
            QRect(chart.window.frameGeometry().topLeft() + QPoint(40, 10), QSize(500, 300)));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::qWait(50);
        dialog.close();
        const QImage image = BitmapLib::CaptureFormPicture(&chart.window).bitmap();
        QVERIFY(!image.isNull());
        int magenta = 0;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                magenta += image.pixelColor(x, y) == QColor(Qt::magenta);
        QCOMPARE(magenta, 0);
    }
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
