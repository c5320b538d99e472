// SPDX-License-Identifier: GPL-3.0-or-later
// The whole user path once on a Wayland compositor (weston's headless back
// end): the window opens, a name is typed, "Save" and "Load" go through their
// dialogs and "Print" writes a PDF of the client area, the part of a window
// that a Wayland program can read of itself. The compositor offers no way to
// send it input from outside, so the test types and clicks inside the program.
#include "ChartFixture.h"
#include "DialogDriver.h"
#include "PdfPage.h"

#include <QFile>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QTemporaryDir>

class TestWayland : public QObject {
    Q_OBJECT
private slots:
    void onWayland();
    void saveLoadAndPrint();
};

void TestWayland::onWayland() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    // Opened as the program opens it.
    ChartFixture chart(frmVorrel::Start::Shown);
    QVERIFY(QTest::qWaitForWindowExposed(&chart.window));
    QCOMPARE(chart.window.size(), QSize(792, 573));
}

void TestWayland::saveLoadAndPrint() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir::setCurrent(dir.path());
    ChartFixture chart;
    chart.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart.window));
    ChartFixture::type(chart.name(16, 0), QStringLiteral("Ann"));
    ChartFixture::type(chart.name(16, 1), QStringLiteral("Bob"));

    DialogDriver driver;
    driver.typePath(dir.filePath("wayland.vorrel"));
    chart.click("cmdSave");
    QVERIFY(driver.done());
    QVERIFY(QFile::exists(dir.filePath("wayland.vorrel")));

    ChartFixture loaded;
    loaded.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&loaded.window));
    driver.typePath(dir.filePath("wayland.vorrel"));
    loaded.click("cmdLoad");
    QVERIFY(driver.done());
    QCOMPARE(loaded.name(16, 0)->text(), QStringLiteral("Ann"));
    QCOMPARE(loaded.name(16, 1)->text(), QStringLiteral("Bob"));

    const QString pdf = dir.filePath("chart.pdf");
    driver.choosePrinter(QPrintDialog::tr("Print to File (PDF)"), pdf);
    loaded.click("cmdPrint");
    QVERIFY(driver.done());
    QCOMPARE(driver.unexpectedDialogs, QStringList());
    QCOMPARE(driver.messages, QStringList());

    // The page holds one picture, exactly the client area's pixels.
    QProcess images;
    images.start("pdfimages", {"-list", pdf});
    QVERIFY(images.waitForFinished(20000));
    const QStringList rows = QString::fromUtf8(images.readAllStandardOutput()).split('\n');
    QVERIFY2(rows.size() >= 3, qPrintable(rows.join('\n')));
    const QStringList image = rows[2].simplified().split(' ');
    const QSize client = loaded.window.size() * loaded.window.devicePixelRatio();
    QCOMPARE(QSize(image.value(3).toInt(), image.value(4).toInt()), client);
    const PdfPage page = PdfPage::read(pdf);
    QVERIFY(page.valid);
    QCOMPARE(page.pages, 1);
}

int main(int argc, char* argv[]) {
    const QString services = qEnvironmentVariable("VORREL_TEST_SERVICES") + "/weston";
    QFile display(services + "/display");
    if (!display.open(QIODevice::ReadOnly))
        qFatal("no Wayland compositor was started for this test");
    qputenv("WAYLAND_DISPLAY", display.readAll().trimmed());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(services + "/runtime"));
    qputenv("QT_QPA_PLATFORM", "wayland");
    // The headless compositor has no seat, and Qt's Wayland text input then
    // crashes on the first key; the compose input method needs no seat.
    qputenv("QT_IM_MODULE", "compose");
    qunsetenv("DISPLAY");
    QApplication app(argc, argv);
    TestWayland test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_wayland.moc"
