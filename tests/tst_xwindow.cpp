// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a real X server with a window manager: what the window
// manager is told, and what a capture of the screen holds.
#include "ChartFixture.h"
#include "Contrast.h"
#include "XTools.h"

#include "lib/BitmapLib.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QThread>
#include <memory>
#include <vector>

using XTools::screenFrame;
using XTools::xprop;

namespace {

// Shows the window and waits until the window manager has framed it.
void showFramed(frmVorrel& window) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(window.frameGeometry().size() != window.size());
    QTest::qWait(100);
}

// Shows the window framed and waits until it has the keyboard; false where
// it never did.
bool showActive(frmVorrel& window) {
    showFramed(window);
    if (QTest::currentTestFailed())
        return false;
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// The dark slate the chart draws behind its boxes.
QColor chartBackground() {
    return QColor(0x2B, 0x35, 0x44);
}

// Puts the program in one of the themes people run: Qt's default look, Fusion
// with a dark palette, or the dark Adwaita style of GNOME desktops. Windows
// made afterwards take it.
bool useTheme(const QString& theme) {
    static const QString defaultStyle = QApplication::style()->name();
    QStyle* style = QStyleFactory::create(theme == "default"       ? defaultStyle
                                          : theme == "Fusion dark" ? QStringLiteral("Fusion")
                                                                   : theme);
    if (!style)
        return false;
    QApplication::setStyle(style);
    QPalette palette = style->standardPalette();
    if (theme == "Fusion dark") {
        const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230);
        for (auto role : {QPalette::Window, QPalette::Button})
            palette.setColor(role, window);
        palette.setColor(QPalette::Base, base);
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, text);
        palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    }
    QApplication::setPalette(palette);
    return true;
}

void themes() {
    QTest::addColumn<QString>("theme");
    for (const char* theme : {"default", "Fusion dark", "Adwaita-Dark"})
        QTest::newRow(theme) << theme;
}

} // namespace

class TestXWindow : public QObject {
    Q_OBJECT
private slots:
    void toldToWindowManager();
    void frameCentredWithoutJump();
    void readableInEveryTheme_data() { themes(); }
    void readableInEveryTheme();
    void focusVisible_data() { themes(); }
    void focusVisible();
    void typedInkInsideBoxes_data() { themes(); }
    void typedInkInsideBoxes();
    void cleanup() { useTheme("default"); }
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

// The frame, title bar included, opens in the middle of the screen, within a
// device pixel, where it stays.
void TestXWindow::frameCentredWithoutJump() {
    ChartFixture chart;
    chart.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart.window));
    const QRect first = screenFrame(chart.window);
    QTest::qWait(200);
    const QRect frame = screenFrame(chart.window);
    QCOMPARE(frame, first);
    QVERIFY(frame.height() > chart.window.height() * chart.window.devicePixelRatio());
    const QSize screen =
        chart.window.screen()->geometry().size() * chart.window.screen()->devicePixelRatio();
    const int ratio = int(chart.window.devicePixelRatio());
    const QPoint slack(screen.width() - frame.right() - 1 - frame.left(),
                       screen.height() - frame.bottom() - 1 - frame.top());
    QVERIFY2(std::abs(slack.x()) <= ratio && std::abs(slack.y()) <= ratio,
             qPrintable(QStringLiteral("frame %1,%2 %3x%4 on %5x%6")
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(screen.width())
                            .arg(screen.height())));
}

// On a picture of the real window in each theme, the text of every kind of
// box in every state Update gives it, of the legend and of the captions
// stands out from its background by at least 4.5:1.
void TestXWindow::readableInEveryTheme() {
    QFETCH(QString, theme);
    QVERIFY2(useTheme(theme), qPrintable(theme + " is not installed"));
    ChartFixture chart;
    showFramed(chart.window);
    const auto picture = [&chart] { return BitmapLib::CaptureFormPicture(&chart.window).bitmap(); };
    const qreal ratio = chart.window.devicePixelRatio();
    const QPoint client =
        (chart.window.geometry().topLeft() - chart.window.frameGeometry().topLeft()) * ratio;
    QStringList unreadable;
    const auto check = [&](const QImage& image, QWidget* widget, const QString& what) {
        const QRect at(client + widget->mapTo(&chart.window, QPoint(0, 0)) * ratio,
                       widget->size() * ratio);
        const double seen = Contrast::ofText(image.copy(at));
        if (seen < 4.5)
            unreadable << QStringLiteral("%1 %2:1").arg(what).arg(seen, 0, 'f', 2);
    };

    // Pair 0 has a winner, pair 1 a tie, pair 2 is open; the round of 8
    // gets the winner.
    const QStringList names{"Hedda Ngu", "Gjøl Hyde", "Ingrid Holm", "Tomás Ort", "Åsa Lind"};
    const QStringList scores{"3", "1", "2", "2", ""};
    for (int slot = 0; slot < names.size(); ++slot) {
        ChartFixture::type(chart.name(16, slot), names[slot]);
        ChartFixture::type(chart.score(16, slot), scores[slot]);
    }
    ChartFixture::type(chart.winner(), "Hedda Ngu");
    chart.caption(16, 0)->setText("Table tennis");
    chart.caption(2, 0)->setText("Darts");
    const QImage before = picture();
    check(before, chart.name(16, 4), "name before Update");
    check(before, chart.score(16, 0), "score before Update");

    chart.click("cmdUpdate");
    ChartFixture::type(chart.score(8, 0), "7");
    const QImage after = picture();
    const struct {
        QWidget* widget;
        const char* what;
    } judged[] = {
        {chart.name(16, 0), "winner's name"},
        {chart.score(16, 0), "winner's score"},
        {chart.name(16, 1), "loser's name"},
        {chart.score(16, 1), "loser's score"},
        {chart.name(16, 2), "tied name"},
        {chart.score(16, 2), "tied score"},
        {chart.name(16, 4), "open name"},
        {chart.name(8, 0), "carried name"},
        {chart.score(8, 0), "score of 8"},
        {chart.winner(), "winner box"},
        {chart.caption(16, 0), "caption"},
        {chart.caption(2, 0), "final's caption"},
        {chart.control<QWidget>("Label1_0"), "legend, player"},
        {chart.control<QWidget>("Label1_1"), "legend, score"},
        {chart.control<QWidget>("Label1_2"), "legend, winner"},
    };
    for (const auto& box : judged)
        check(after, box.widget, QLatin1String(box.what));
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(", ")));
}

// The box and the button that the keyboard focus reaches are marked plainly:
// the focus changes a line's worth of pixels at least, by at least 3:1 from
// what they were on a box (its outline in its text colour) and by 2:1 on a
// button, where the theme draws its own focus ring (Fusion's blue, Adwaita's
// dotted one).
void TestXWindow::focusVisible() {
    QFETCH(QString, theme);
    QVERIFY2(useTheme(theme), qPrintable(theme + " is not installed"));
    ChartFixture chart;
    QVERIFY(showActive(chart.window));
    chart.score(8, 3)->setFocus();
    const struct {
        const char* name;
        double change;
    } widgets[] = {
        {"txtVorrel16Name_10", 3}, {"txtScore16_3", 3}, {"txtWinner", 3}, {"cmdUpdate", 2}};
    for (const auto& [name, change] : widgets) {
        QWidget* widget = chart.control<QWidget>(name);
        const QImage unfocused = widget->grab().toImage();
        // Reached with the Tab key, as a keyboard user does.
        widget->previousInFocusChain()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(widget->hasFocus());
        const QImage focused = widget->grab().toImage();
        int marked = 0;
        for (int y = 0; y < focused.height(); ++y)
            for (int x = 0; x < focused.width(); ++x)
                marked +=
                    Contrast::ratio(focused.pixelColor(x, y), unfocused.pixelColor(x, y)) >= change;
        QVERIFY2(marked >= widget->width(),
                 qPrintable(QStringLiteral("%1: %2 pixels marked").arg(name).arg(marked)));
    }
}

// Typed text stays inside its box on the screen, in every kind of box:
// between a screenshot before and one after typing, every pixel that changed
// lies inside a typed box, off its outermost pixels, and every typed box
// shows the text's ink whole, as tall as the font draws it: a text pushed
// against an edge is cut there. Names, then scores, each in turn, since a
// name box and the score box below it share their edge.
void TestXWindow::typedInkInsideBoxes() {
    QFETCH(QString, theme);
    QVERIFY2(useTheme(theme), qPrintable(theme + " is not installed"));
    ChartFixture chart;
    QVERIFY(showActive(chart.window));
    QWidget* away = chart.button("cmdUpdate");
    away->setFocus();
    const qreal ratio = chart.window.devicePixelRatio();
    const QRect client = XTools::clientArea(chart.window);
    const auto onScreen = [&](const QWidget* box) {
        return QRect(client.topLeft() + box->mapTo(&chart.window, QPoint(0, 0)) * ratio,
                     box->size() * ratio);
    };
    const QList<QList<TextBox*>> turns{
        {chart.name(16, 0), chart.name(8, 0), chart.name(4, 0), chart.name(2, 0), chart.winner()},
        {chart.score(16, 0), chart.score(8, 0), chart.score(4, 0), chart.score(2, 0)}};
    for (const QList<TextBox*>& boxes : turns) {
        const QImage before = XTools::settledScreenshot(client);
        for (TextBox* box : boxes) {
            box->setFocus();
            ChartFixture::type(box, box->objectName().startsWith("txtScore")
                                        ? QStringLiteral("10.5")
                                        : QStringLiteral("Hedda Ngu gjy"));
        }
        away->setFocus();
        const QImage after = XTools::settledScreenshot(client);
        QVERIFY(!before.isNull() && !after.isNull() && before.size() == after.size());
        QHash<TextBox*, QRect> ink;
        QStringList outside;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x) {
                if (after.pixel(x, y) == before.pixel(x, y))
                    continue;
                const QPoint at = client.topLeft() + QPoint(x, y);
                TextBox* in = nullptr;
                for (TextBox* box : boxes)
                    if (onScreen(box).adjusted(1, 1, -1, -1).contains(at))
                        in = box;
                if (in)
                    ink[in] |= QRect(at, QSize(1, 1));
                else if (outside.size() < 5)
                    outside << QStringLiteral("%1,%2").arg(x).arg(y);
            }
        QVERIFY2(outside.isEmpty(),
                 qPrintable("ink outside the boxes or on their edge at " + outside.join(' ')));
        for (TextBox* box : boxes) {
            const int drawn = box->fontMetrics().tightBoundingRect(box->text()).height();
            QVERIFY2(ink.value(box).height() >= (drawn - 1) * ratio,
                     qPrintable(QStringLiteral("%1 shows %2 of the %3 pixels of its text's height")
                                    .arg(box->objectName())
                                    .arg(ink.value(box).height())
                                    .arg(drawn * ratio)));
        }
    }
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
    QCOMPARE(image.pixelColor(winner), QColor(0xC0, 0xFF, 0xC0));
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
    XTools::useDisplay(qEnvironmentVariable("VORREL_TEST_SERVICES") + "/xserver/display");
    QApplication app(argc, argv);
    TestXWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_xwindow.moc"
