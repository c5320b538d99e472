// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartFixture.h"
#include "DialogDriver.h"
#include "FullDisk.h"
#include "PdfPage.h"

#include "lib/BitmapLib.h"
#include "platform/printing/Printer.h"
#include "platform/printing/Printers.h"

#include <QDateTime>
#include <QDir>
#include <QLoggingCategory>
#include <QMap>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <optional>

namespace {

// A solid picture of the given size in HiMetric, its bitmap 300 pixels wide
// and as tall as the size's shape makes it (one row for a size without area).
Picture solidPicture(qint32 width, qint32 height) {
    const int rows =
        width > 0 && height > 0 ? std::max(1, int(std::lround(300.0 * height / width))) : 1;
    QImage image(300, rows, QImage::Format_RGB32);
    image.fill(QColor(20, 40, 80));
    return Picture(image, width, height);
}

// The PDF files in the folder where the run's printing service puts what
// it prints (and removes when it stops), each with the time it was last
// written.
QMap<QString, QDateTime> printedFiles() {
    QMap<QString, QDateTime> files;
    const QDir folder(qEnvironmentVariable("VORREL_TEST_SERVICES") + "/cups/pdf");
    for (const QFileInfo& file : folder.entryInfoList({"*.pdf"}, QDir::Files))
        files.insert(file.filePath(), file.lastModified());
    return files;
}

// A file that CUPS-PDF wrote after the list `before` was taken: a new one,
// or one written anew (it names the file after the job's title, which can
// be the same as an earlier job's).
QString newPdf(const QMap<QString, QDateTime>& before) {
    const QMap<QString, QDateTime> now = printedFiles();
    for (auto file = now.begin(); file != now.end(); ++file)
        if (before.value(file.key()) != file.value())
            return file.key();
    return QString();
}

// The queues' administration program, by its path: it lies in /usr/sbin,
// which a user's PATH on Debian leaves out.
const QString lpadmin = QStringLiteral("/usr/sbin/lpadmin");

// Runs a CUPS command on the run's printing service (CUPS_SERVER names it);
// its output, or nothing when it failed.
std::optional<QString> cups(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
        return std::nullopt;
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Every job the printing service was given, finished or not.
std::optional<QString> jobs() {
    return cups("lpstat", {"-W", "all", "-o"});
}

} // namespace

class TestPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fit_data();
    void fit();
    void nothingToPaint();
    void pictureSize_data();
    void pictureSize();
    void pictureKeptPixelForPixel();
    void printableArea_data();
    void printableArea();
    void fullDiskIsTold();
    void cancelPrintsNothing();
    void gonePrinterPrintsNothing_data();
    void gonePrinterPrintsNothing();

private:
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
    QCOMPARE(device.endDocument(), QString());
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
    QCOMPARE(device.endDocument(), QString());
    QVERIFY(!QFile::exists(path));
}

// A bitmap's size as a picture, in HiMetric (0.01 mm, so 2540 to an inch),
// from the screen's dots per inch.
void TestPrint::pictureSize_data() {
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<double>("dotsPerInch");
    QTest::addColumn<QSize>("hiMetric");
    QTest::newRow("96 dpi, an inch by half an inch") << QSize(96, 48) << 96.0 << QSize(2540, 1270);
    QTest::newRow("the window at 96 dpi") << QSize(794, 594) << 96.0 << QSize(21008, 15716);
    QTest::newRow("192 dpi") << QSize(1588, 1188) << 192.0 << QSize(21008, 15716);
    QTest::newRow("72 dpi") << QSize(72, 36) << 72.0 << QSize(2540, 1270);
    // Without a resolution there is no size to give: no picture.
    QTest::newRow("no resolution") << QSize(96, 48) << 0.0 << QSize(0, 0);
    QTest::newRow("a negative resolution") << QSize(96, 48) << -96.0 << QSize(0, 0);
    QTest::newRow("no bitmap") << QSize(0, 0) << 96.0 << QSize(0, 0);
}

void TestPrint::pictureSize() {
    QFETCH(QSize, pixels);
    QFETCH(double, dotsPerInch);
    QFETCH(QSize, hiMetric);
    QImage bitmap(pixels, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    const Picture picture = BitmapLib::BitmapToPicture(bitmap, dotsPerInch);
    QCOMPARE(QSize(picture.width(), picture.height()), hiMetric);
    QCOMPARE(picture.isEmpty(), hiMetric.isEmpty());
}

// The printed picture is the window's pixels themselves: the PDF holds the
// bitmap unchanged, not a lossy copy whose colours smear at every edge.
void TestPrint::pictureKeptPixelForPixel() {
    QImage image(120, 80, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (x / 3 + y / 2) % 2 ? qRgb(255, 255, 255) : qRgb(200, 30, x * 2));
    const QString path = dir.filePath("pixels.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    Printer device(printer);
    QVERIFY(BitmapLib::PrintPictureFitted(device, Picture(image, 12000, 8000)));
    QCOMPARE(device.endDocument(), QString());

    QProcess extract;
    extract.start("pdfimages", {"-png", path, dir.filePath("pixels")});
    QVERIFY(extract.waitForFinished(20000));
    QCOMPARE(extract.exitCode(), 0);
    const QImage stored(dir.filePath("pixels-000.png"));
    QCOMPARE(stored.size(), image.size());
    QCOMPARE(stored.convertToFormat(QImage::Format_RGB32), image);
}

// A rectangle of the page as it lies turned to landscape. CUPS-PDF prints a
// landscape page on an upright sheet, turned a quarter to the left: the
// page's top edge lies along the sheet's left edge.
QRectF asLandscape(const QRectF& rect, const QSizeF& sheet) {
    if (sheet.width() > sheet.height())
        return rect;
    return QRectF(sheet.height() - rect.bottom(), rect.left(), rect.height(), rect.width());
}

// The chart printed through the real print dialog on each kind of
// destination: read back from the PDF, the window's picture lies inside the
// printer's own printable area (the driver's margins, turned with the page),
// starts at its top-left corner, fills its width or its height, and keeps the
// window's shape; the job, and so the PDF's title, is named after the window.
void TestPrint::printableArea_data() {
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("paper");      // chosen for a file; a queue has its own
    QTest::addColumn<QRectF>("printableMm"); // on the sheet as it comes out
    // The job's title, "Vorrel"; CUPS-PDF's Ghostscript keeps it as
    // PostScript wrote it, in brackets.
    QTest::addColumn<QString>("title");
    const QString file = QPrintDialog::tr("Print to File (PDF)");
    const double pt = 25.4 / 72;
    QTest::newRow("stock CUPS-PDF queue") << "PDF"
                                          << "" << QRectF(0, 0, 210, 297) << "(Vorrel)";
    QTest::newRow("queue with US Letter paper") << "Letter"
                                                << "" << QRectF(0, 0, 215.9, 279.4) << "(Vorrel)";
    // The driver's printable area on the upright A4 sheet of 595 x 842 pt
    // runs from 18 to 541 pt across and from 36 to 770 pt up from the bottom
    // edge: margins of 18 pt left, 54 pt right, 72 pt top and 36 pt bottom.
    QTest::newRow("queue with four unequal margins")
        << "Office"
        << "" << QRectF(18 * pt, 72 * pt, (541 - 18) * pt, (770 - 36) * pt) << "(Vorrel)";
    QTest::newRow("file, A4") << file << "A4" << QRectF(0, 0, 297, 210) << "Vorrel";
    QTest::newRow("file, US Letter") << file << "Letter" << QRectF(0, 0, 279.4, 215.9) << "Vorrel";
}

void TestPrint::printableArea() {
    QFETCH(QString, destination);
    QFETCH(QString, paper);
    QFETCH(QRectF, printableMm);
    QFETCH(QString, title);
    ChartFixture chart;
    chart.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart.window));
    ChartFixture::type(chart.name(16, 0), "Printed");
    const QMap<QString, QDateTime> before = printedFiles();
    const QString file = dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()));
    if (!paper.isEmpty())
        Printers::current().setPageSize(
            QPageSize(paper == "A4" ? QPageSize::A4 : QPageSize::Letter));
    DialogDriver driver;
    driver.choosePrinter(destination, paper.isEmpty() ? QString() : file);
    chart.click("cmdPrint");
    QVERIFY(driver.done());
    QCOMPARE(driver.unexpectedDialogs, QStringList());
    QString pdf = file;
    if (paper.isEmpty()) {
        QTRY_VERIFY_WITH_TIMEOUT(!(pdf = newPdf(before)).isEmpty(), 30000);
        // CUPS-PDF writes the file while the job runs: wait until it is whole.
        QTRY_VERIFY_WITH_TIMEOUT(PdfPage::read(pdf).valid, 30000);
        // CUPS-PDF names the file after the job.
        QVERIFY2(QFileInfo(pdf).fileName().startsWith("Vorrel"), qPrintable(pdf));
    }
    const PdfPage page = PdfPage::read(pdf, 4);
    QVERIFY2(page.valid, qPrintable(pdf));
    QCOMPARE(page.pages, 1);
    QCOMPARE(page.title, title);
    const QRectF printable = asLandscape(printableMm, page.sizeMm);
    const QRectF ink = asLandscape(QRectF(page.inkMm), page.sizeMm);
    const QString seen =
        QStringLiteral("printed at %1, %2 mm, %3 x %4 mm, in %5, %6 mm, %7 x %8 mm")
            .arg(ink.x())
            .arg(ink.y())
            .arg(ink.width())
            .arg(ink.height())
            .arg(printable.x())
            .arg(printable.y())
            .arg(printable.width())
            .arg(printable.height());
    constexpr double slack = 1; // mm: the page is read back at 4 pixels a millimetre
    QVERIFY2(printable.adjusted(-slack, -slack, slack, slack).contains(ink), qPrintable(seen));
    QVERIFY2(std::abs(ink.left() - printable.left()) <= slack &&
                 std::abs(ink.top() - printable.top()) <= slack,
             qPrintable(seen));
    QVERIFY2(std::abs(ink.width() - printable.width()) <= slack ||
                 std::abs(ink.height() - printable.height()) <= slack,
             qPrintable(seen));
    const QSize window = chart.window.frameGeometry().size();
    QVERIFY2(std::abs(ink.width() / ink.height() - double(window.width()) / window.height()) < 0.02,
             qPrintable(seen));
    QCOMPARE(chart.name(16, 0)->text(), QStringLiteral("Printed"));
}

// Printed to a file on a disk that fills up: one message says why, and no
// part of the page is left; a file that was there keeps what it held.
void TestPrint::fullDiskIsTold() {
    QVERIFY2(FullDisk::possible(), FullDisk::needs);
    FullDisk small("16k");
    QVERIFY(small.mounted);
    const QString pdf = small.filePath("chart.pdf");
    QFile old(pdf);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old page") == 8);
    old.close();
    ChartFixture chart;
    chart.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart.window));
    DialogDriver driver;
    driver.choosePrinter(QPrintDialog::tr("Print to File (PDF)"), pdf);
    driver.readMessage();
    chart.click("cmdPrint");
    QVERIFY(driver.done());
    QCOMPARE(driver.messages.size(), 1);
    QVERIFY2(driver.messages.first().startsWith("Error: ") &&
                 driver.messages.first().contains(pdf) &&
                 driver.messages.first().contains("No space left on device"),
             qPrintable(driver.messages.first()));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old page"));
    QCOMPARE(QDir(small.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"chart.pdf"});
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

// The printer chosen in the dialog leaves the printing service while the
// dialog is open, before Print is pressed: picked after it went (the dialog
// still lists it) or before; or it was already the one chosen, by the print
// before. No page goes to any printer, neither to the one the print before
// went to nor to any other, and the log names the printer. The queue is the
// test's own.
void TestPrint::gonePrinterPrintsNothing_data() {
    QTest::addColumn<QString>("earlier");  // where the print before went
    QTest::addColumn<bool>("pickedAfter"); // picked after it left, or before
    QTest::newRow("picked after it left, a queue before") << "PDF" << true;
    QTest::newRow("picked after it left, a file before") << "file" << true;
    QTest::newRow("picked before it left, a queue before") << "PDF" << false;
    QTest::newRow("picked before it left, a file before") << "file" << false;
    QTest::newRow("chosen by the print before") << "Vanishing" << false;
}

void TestPrint::gonePrinterPrintsNothing() {
    QFETCH(QString, earlier);
    QFETCH(bool, pickedAfter);
    const QString queue = QStringLiteral("Vanishing");
    const QString ppd = qEnvironmentVariable("VORREL_TEST_SERVICES") + "/cups/PDF.ppd";
    QVERIFY(cups(lpadmin, {"-p", queue, "-v", "cups-pdf:/", "-P", ppd, "-o",
                           "printer-is-shared=false", "-E"}));
    bool removed = false;
    const auto removeQueue = [&] { removed = cups(lpadmin, {"-x", queue}).has_value(); };
    const auto cleanUp = qScopeGuard([&] {
        if (!removed)
            removeQueue();
    });
    // The program's printer as the print before left it.
    const QString earlierFile = dir.filePath("earlier.pdf");
    QPrinter& printer = Printers::current();
    if (earlier == "file") {
        printer.setOutputFileName(earlierFile);
    } else {
        printer.setOutputFileName(QString());
        printer.setPrinterName(earlier);
    }
    QCOMPARE(Printers::deviceName(printer),
             earlier == "file" ? QPrintDialog::tr("Print to File (PDF)") : earlier);

    ChartFixture chart;
    chart.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart.window));
    // Every job before this one is done and in the folder.
    QTRY_COMPARE_WITH_TIMEOUT(cups("lpstat", {"-o"}), std::optional<QString>(""), 30000);
    const QMap<QString, QDateTime> before = printedFiles();
    const std::optional<QString> jobsBefore = jobs();
    QVERIFY(jobsBefore);
    DialogDriver driver;
    driver.then([&](QDialog* dialog) {
        auto* printers = dialog->findChild<QComboBox*>("printers");
        const int index = printers ? printers->findText(queue) : -1;
        if (index < 0)
            return dialog->reject();
        if (pickedAfter)
            removeQueue();
        printers->setCurrentIndex(index);
        if (!pickedAfter)
            removeQueue();
        qobject_cast<QPrintDialog*>(dialog)->accept();
    });
    QLoggingCategory::setFilterRules(QStringLiteral("vorrel.*.info=true"));
    const auto quiet = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("\"Vanishing\""));
    chart.click("cmdPrint");
    QVERIFY(driver.done());
    QCOMPARE(driver.unexpectedDialogs, QStringList());
    QVERIFY(removed);
    QCOMPARE(jobs().value_or("lpstat failed"), *jobsBefore);
    QCOMPARE(newPdf(before), QString());
    QVERIFY(!QFile::exists(earlierFile));
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
