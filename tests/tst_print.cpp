#include "ChartFixture.h"
#include "DialogDriver.h"
#include "PdfPage.h"

#include "lib/BitmapLib.h"
#include "platform/Printer.h"
#include "platform/Printers.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <pwd.h>
#include <unistd.h>

namespace {

// A solid picture of the given size in HiMetric.
Picture solidPicture(qint32 width, qint32 height) {
    QImage image(300, int(300.0 * height / width), QImage::Format_RGB32);
    image.fill(QColor(20, 40, 80));
    return Picture(image, width, height);
}

// Where CUPS-PDF puts the files it prints for this user.
QString cupsPdfFolder() {
    const passwd* user = getpwuid(geteuid());
    return QString::fromLocal8Bit(user ? user->pw_dir : "/root") + "/PDF";
}

QString newestPdfSince(const QDateTime& since) {
    const QFileInfoList files =
        QDir(cupsPdfFolder()).entryInfoList({"*.pdf"}, QDir::Files, QDir::Time);
    if (files.isEmpty() || files.first().lastModified() < since)
        return QString();
    return files.first().absoluteFilePath();
}

// Picks a destination in the print dialog's printer list, as a user would,
// and presses Print.
DialogDriver::Answer choosePrinter(const QString& name, const QString& outputFile = QString()) {
    return [name, outputFile](QDialog* dialog) {
        auto* printers = dialog->findChild<QComboBox*>("printers");
        const int index = printers ? printers->findText(name) : -1;
        if (index < 0) {
            dialog->reject();
            return;
        }
        printers->setCurrentIndex(index);
        if (!outputFile.isEmpty())
            dialog->findChild<QLineEdit*>("filename")->setText(outputFile);
        static_cast<QPrintDialog*>(dialog)->accept();
    };
}

} // namespace

class TestPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fit_data();
    void fit();
    void nothingToPaint();
    void printOnQueue();
    void printToFile();
    void cancelPrintsNothing();

private:
    void checkChartPage(const QString& pdf, QSize window);
    QTemporaryDir dir;
};

void TestPrint::initTestCase() {
    QVERIFY(dir.isValid());
}

// The turned page's printable area is the whole page of the size given, so one
// pixel of the rendered page is one millimetre of it.
void TestPrint::fit_data() {
    QTest::addColumn<QSizeF>("pageMm"); // as the page stands after turning
    QTest::addColumn<QSize>("picture"); // HiMetric
    QTest::addColumn<QRect>("paintedMm");
    QTest::addColumn<bool>("portrait");
    QTest::newRow("full width, strip below")
        << QSizeF(270, 200) << QSize(15000, 10000) << QRect(0, 0, 270, 180) << false;
    QTest::newRow("full height, strip right")
        << QSizeF(270, 150) << QSize(15000, 10000) << QRect(0, 0, 225, 150) << false;
    QTest::newRow("ratio equal to page")
        << QSizeF(300, 200) << QSize(15000, 10000) << QRect(0, 0, 300, 200) << false;
    QTest::newRow("square is portrait")
        << QSizeF(200, 270) << QSize(8000, 8000) << QRect(0, 0, 200, 200) << true;
}

void TestPrint::fit() {
    QFETCH(QSizeF, pageMm);
    QFETCH(QSize, picture);
    QFETCH(QRect, paintedMm);
    QFETCH(bool, portrait);
    const QString path = dir.filePath(QStringLiteral("fit-%1.pdf").arg(QTest::currentDataTag()));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    const QSizeF upright(std::min(pageMm.width(), pageMm.height()),
                         std::max(pageMm.width(), pageMm.height()));
    printer.setPageSize(QPageSize(upright, QPageSize::Millimeter));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);

    Printer device(printer);
    QVERIFY(BitmapLib::PrintPictureFitted(device, solidPicture(picture.width(), picture.height())));
    QVERIFY(device.endDocument());
    QCOMPARE(printer.pageLayout().orientation() == QPageLayout::Portrait, portrait);

    const PdfPage page = PdfPage::read(path);
    QVERIFY(page.valid);
    QCOMPARE(page.pages, 1);
    QVERIFY(std::abs(page.sizeMm.width() - pageMm.width()) < 1);
    QVERIFY(std::abs(page.sizeMm.height() - pageMm.height()) < 1);
    const QRect ink = page.inkMm;
    QVERIFY2(std::abs(ink.x() - paintedMm.x()) <= 1 && std::abs(ink.y() - paintedMm.y()) <= 1 &&
                 std::abs(ink.width() - paintedMm.width()) <= 1 &&
                 std::abs(ink.height() - paintedMm.height()) <= 1,
             qPrintable(QStringLiteral("painted %1,%2 %3x%4 mm")
                            .arg(ink.x())
                            .arg(ink.y())
                            .arg(ink.width())
                            .arg(ink.height())));
}

void TestPrint::nothingToPaint() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = dir.filePath("nothing.pdf");
    printer.setOutputFileName(path);
    Printer device(printer);
    QVERIFY(!BitmapLib::PrintPictureFitted(device, Picture()));
    QVERIFY(!BitmapLib::PrintPictureFitted(device, solidPicture(0, 100)));
    QVERIFY(!device.endDocument());
    QVERIFY(!QFile::exists(path));
}

// One page with the window on it, its long side along the page's long side,
// its shape kept, as large as the printable area allows.
void TestPrint::checkChartPage(const QString& pdf, QSize window) {
    const PdfPage page = PdfPage::read(pdf);
    QVERIFY2(page.valid, qPrintable(pdf));
    QCOMPARE(page.pages, 1);
    const QRect ink = page.inkMm;
    const double inkLong = std::max(ink.width(), ink.height());
    const double inkShort = std::min(ink.width(), ink.height());
    const double pageLong = std::max(page.sizeMm.width(), page.sizeMm.height());
    QCOMPARE(ink.width() > ink.height(), page.sizeMm.width() > page.sizeMm.height());
    const double shape = double(window.width()) / window.height();
    QVERIFY2(std::abs(inkLong / inkShort - shape) < 0.03,
             qPrintable(QStringLiteral("printed %1 x %2 mm").arg(ink.width()).arg(ink.height())));
    const QRectF printable = Printers::current().pageLayout().paintRect(QPageLayout::Millimeter);
    const double printableLong = std::max(printable.width(), printable.height());
    const double printableShort = std::min(printable.width(), printable.height());
    const double filled = shape >= printableLong / printableShort ? inkLong - printableLong
                                                                  : inkShort - printableShort;
    QVERIFY2(std::abs(filled) <= 2 && inkLong < pageLong,
             qPrintable(QStringLiteral("printed %1 x %2 mm on %3 x %4")
                            .arg(inkLong)
                            .arg(inkShort)
                            .arg(printableLong)
                            .arg(printableShort)));
}

void TestPrint::printOnQueue() {
    ChartFixture chart;
    chart.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart.window));
    ChartFixture::type(chart.name(16, 0), "Printed");
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    DialogDriver driver;
    driver.then(choosePrinter("PDF"));
    chart.click("cmdPrint");
    QVERIFY(driver.done());
    QCOMPARE(driver.unexpectedDialogs, QStringList());
    QString pdf;
    QTRY_VERIFY_WITH_TIMEOUT(!(pdf = newestPdfSince(start)).isEmpty(), 30000);
    // CUPS-PDF writes the file while the job runs: wait until it is whole.
    QTRY_VERIFY_WITH_TIMEOUT(PdfPage::read(pdf).valid, 30000);
    checkChartPage(pdf, chart.window.frameGeometry().size());
    QCOMPARE(chart.name(16, 0)->text(), QStringLiteral("Printed"));
}

void TestPrint::printToFile() {
    ChartFixture chart;
    chart.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart.window));
    const QString pdf = dir.filePath("chart.pdf");
    DialogDriver driver;
    driver.then(choosePrinter(QPrintDialog::tr("Print to File (PDF)"), pdf));
    chart.click("cmdPrint");
    QVERIFY(driver.done());
    QCOMPARE(Printers::deviceName(Printers::current()), Printers::fileDestination);
    checkChartPage(pdf, chart.window.frameGeometry().size());
}

void TestPrint::cancelPrintsNothing() {
    ChartFixture chart;
    const QString pdf = dir.filePath("cancelled.pdf");
    Printers::current().setOutputFileName(pdf);
    DialogDriver driver;
    driver.cancel();
    chart.click("cmdPrint");
    QVERIFY(driver.done());
    QVERIFY(!QFile::exists(pdf));
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
