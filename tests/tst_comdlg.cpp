// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogDriver.h"

#include "lib/ComDlgLib.h"
#include "platform/printing/Printers.h"

#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

class TestComDlg : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void hostMadeAtFirstCall();
    void openAcceptsAnyName();
    void saveOffersNameAndAsksNothing();
    void openOffersNameGiven();
    void cancelGivesEmpty();
    void secondCallPrefillsItsOwnName();
    void printValueOutOfRangeShowsNothing_data();
    void printValueOutOfRangeShowsNothing();
    void printerDialogOpensOnPages_data();
    void printerDialogOpensOnPages();
    void printerDialogGivesDeviceName();
    void printToFileInStartFolder_data();
    void printToFileInStartFolder();
    void overwritePromptFlagAsks();
    void keyAfterCloseReachesWindowBack_data();
    void keyAfterCloseReachesWindowBack();
    void titleStays();
    void folderWithBackslashes();
    void fileMustExistFlagRefusesMissing();
    void dialogOpensOverActiveWindow();

private:
    QTemporaryDir dir;
};

void TestComDlg::initTestCase() {
    QVERIFY(dir.isValid());
    QDir::setCurrent(dir.path());
}

void TestComDlg::hostMadeAtFirstCall() {
    const auto hosts = [] {
        int count = 0;
        for (QWidget* w : QApplication::allWidgets())
            count += w->objectName() == "frmComDlgLib";
        return count;
    };
    QCOMPARE(hosts(), 0);
    DialogDriver driver;
    driver.cancel();
    ComDlgLib::ShowOpenDialog(".\\", "*.vorrel", 0, "", "");
    driver.cancel();
    ComDlgLib::ShowSaveDialog(".\\", "*.vorrel", 0, "MyVorrel.vorrel", "");
    QCOMPARE(hosts(), 1);
    QVERIFY(!frmComDlgLib::instance().isVisible());
}

// With the option flags 0 the open dialog takes the name of a file that does
// not exist; the initial directory ".\" is the current one.
void TestComDlg::openAcceptsAnyName() {
    DialogDriver driver;
    driver.typePath("nothing-here.vorrel");
    const QString chosen = ComDlgLib::ShowOpenDialog(".\\", "*.vorrel", 0, "", "");
    QCOMPARE(chosen, dir.filePath("nothing-here.vorrel"));
    QCOMPARE(driver.seenDirectories, QStringList{QDir(dir.path()).absolutePath()});
    QCOMPARE(driver.seenFilters, QStringList{"*.vorrel"});
    QCOMPARE(driver.seenTitles, QStringList{"Open"});
}

void TestComDlg::saveOffersNameAndAsksNothing() {
    QFile existing(dir.filePath("MyVorrel.vorrel"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    DialogDriver driver;
    driver.acceptOfferedName();
    const QString chosen = ComDlgLib::ShowSaveDialog(".\\", "*.vorrel", 0, "MyVorrel.vorrel", "");
    QCOMPARE(chosen, dir.filePath("MyVorrel.vorrel"));
    QCOMPARE(driver.seenNames, QStringList{"MyVorrel.vorrel"});
    QCOMPARE(driver.seenTitles, QStringList{"Save As"});
    QCOMPARE(driver.unexpectedDialogs, QStringList());
}

// The open dialog offers the file name it is given, as the save dialog does.
void TestComDlg::openOffersNameGiven() {
    DialogDriver driver;
    driver.acceptOfferedName();
    QCOMPARE(ComDlgLib::ShowOpenDialog(".\\", "*.vorrel", 0, "given.vorrel", ""),
             dir.filePath("given.vorrel"));
    QCOMPARE(driver.seenNames, QStringList{"given.vorrel"});
}

void TestComDlg::cancelGivesEmpty() {
    for (int call = 0; call < 2; ++call) {
        DialogDriver driver;
        driver.cancel();
        QCOMPARE(ComDlgLib::ShowOpenDialog(".\\", "*.vorrel", 0, "", ""), QString());
        driver.cancel();
        QCOMPARE(ComDlgLib::ShowSaveDialog(".\\", "*.vorrel", 0, "MyVorrel.vorrel", ""), QString());
        driver.cancel();
        qint32 one = 1, two = 1;
        QCOMPARE(ComDlgLib::ShowPrinterDialog(one, two), QString());
        QCOMPARE(one, 1);
        QCOMPARE(two, 1);
        QVERIFY(driver.done());
        QCOMPARE(driver.unexpectedDialogs, QStringList());
    }
}

void TestComDlg::secondCallPrefillsItsOwnName() {
    DialogDriver driver;
    driver.typePath("first.vorrel");
    driver.typePath("second.vorrel");
    QCOMPARE(ComDlgLib::ShowOpenDialog(".\\", "*.vorrel", 0, "", ""), dir.filePath("first.vorrel"));
    QCOMPARE(ComDlgLib::ShowSaveDialog(".\\", "*.vorrel", 0, "MyVorrel.vorrel", ""),
             dir.filePath("second.vorrel"));
    QCOMPARE(driver.seenNames, (QStringList{"", "MyVorrel.vorrel"}));
}

void TestComDlg::printValueOutOfRangeShowsNothing_data() {
    QTest::addColumn<qint32>("first");
    QTest::addColumn<qint32>("second");
    QTest::newRow("first too large") << 32768 << 1;
    QTest::newRow("second too small") << 1 << -32769;
}

void TestComDlg::printValueOutOfRangeShowsNothing() {
    QFETCH(qint32, first);
    QFETCH(qint32, second);
    DialogDriver driver;
    driver.then([&driver](QDialog* d) {
        driver.unexpectedDialogs << "shown";
        d->reject();
    });
    qint32 one = first, two = second;
    QCOMPARE(ComDlgLib::ShowPrinterDialog(one, two), QString());
    QCOMPARE(one, first);
    QCOMPARE(two, second);
    QVERIFY(!driver.done());
}

// Every page value a 16-bit field holds reaches the print dialog, which opens
// on the pages given; a cancel gives them back unchanged.
void TestComDlg::printerDialogOpensOnPages_data() {
    QTest::addColumn<qint32>("first");
    QTest::addColumn<qint32>("second");
    QTest::newRow("one page") << 1 << 1;
    QTest::newRow("pages 2 to 5") << 2 << 5;
    QTest::newRow("the largest page") << 32767 << 32767;
}

void TestComDlg::printerDialogOpensOnPages() {
    QFETCH(qint32, first);
    QFETCH(qint32, second);
    DialogDriver driver;
    int from = -1, to = -1;
    driver.then([&](QDialog* dialog) {
        if (auto* print = qobject_cast<QPrintDialog*>(dialog)) {
            from = print->printer()->fromPage();
            to = print->printer()->toPage();
        }
        dialog->reject();
    });
    qint32 one = first, two = second;
    QCOMPARE(ComDlgLib::ShowPrinterDialog(one, two), QString());
    QVERIFY(driver.done());
    QCOMPARE(from, first);
    QCOMPARE(to, second);
    QCOMPARE(one, first);
    QCOMPARE(two, second);
}

// OK in the print dialog with its file destination: the result is that
// destination's device name, and the values come back from the dialog.
void TestComDlg::printerDialogGivesDeviceName() {
    DialogDriver driver;
    const QString pdf = dir.filePath("chart.pdf");
    QString shown;
    driver.then([&](QDialog* dialog) {
        shown = QString::fromLatin1(dialog->metaObject()->className());
        auto* print = qobject_cast<QPrintDialog*>(dialog);
        if (!print)
            return dialog->reject();
        print->printer()->setOutputFileName(pdf);
        print->accept();
    });
    qint32 one = 1, two = 1;
    const QString name = ComDlgLib::ShowPrinterDialog(one, two);
    QVERIFY(driver.done());
    QCOMPARE(shown, QStringLiteral("QPrintDialog"));
    QCOMPARE(name, Printers::deviceName(Printers::current()));
    QCOMPARE(one, Printers::current().fromPage());
    QCOMPARE(two, Printers::current().toPage());
}

// "Print to File" offers a file in the folder the program was started from,
// where the Save and Load dialogs open, and takes a name typed without a
// folder from there; a file printed to before is offered again. The home
// folder, which Qt would offer, lies elsewhere.
void TestComDlg::printToFileInStartFolder_data() {
    QTest::addColumn<QString>("before"); // an earlier print's file, or none
    QTest::addColumn<QString>("typed");  // nothing to take the offered file
    QTest::addColumn<QString>("offeredFolder");
    QTest::addColumn<QString>("chosen"); // none: a file in the offered folder
    const QString earlier = QDir::tempPath() + "/elsewhere/earlier.pdf";
    QTest::newRow("nothing printed to a file before") << ""
                                                      << "" << dir.path() << "";
    QTest::newRow("a name typed without a folder")
        << ""
        << "chart.pdf" << dir.path() << dir.filePath("chart.pdf");
    QTest::newRow("a file printed to before")
        << earlier << "" << QDir::tempPath() + "/elsewhere" << earlier;
}

void TestComDlg::printToFileInStartFolder() {
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, offeredFolder);
    QFETCH(QString, chosen);
    QTemporaryDir home;
    const QByteArray realHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    Printers::current().setOutputFileName(before);
    DialogDriver driver;
    QString offered;
    driver.choosePrinter("Print to File (PDF)", typed, [&offered](QDialog* dialog) {
        if (auto* name = dialog->findChild<QLineEdit*>("filename"))
            offered = name->text();
    });
    qint32 one = 1, two = 1;
    const QString device = ComDlgLib::ShowPrinterDialog(one, two);
    qputenv("HOME", realHome);
    QVERIFY(driver.done());
    QCOMPARE(driver.unexpectedDialogs, QStringList());
    QCOMPARE(device, QStringLiteral("Print to File (PDF)"));
    QCOMPARE(offered.left(offered.lastIndexOf('/')), offeredFolder);
    const QString file = Printers::current().outputFileName();
    if (chosen.isEmpty())
        QCOMPARE(file.left(file.lastIndexOf('/')), offeredFolder);
    else
        QCOMPARE(file, chosen);
}

// The option bits reach the dialog: with the overwrite-prompt bit the save
// dialog asks before it replaces a file, as it does not with the flags 0.
void TestComDlg::overwritePromptFlagAsks() {
    QFile existing(dir.filePath("asked.vorrel"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    DialogDriver driver;
    driver.typePath("asked.vorrel");
    driver.then([&driver](QDialog* question) {
        auto* box = qobject_cast<QMessageBox*>(question);
        driver.messages << (box ? box->text() : QString());
        if (box)
            box->button(QMessageBox::Yes)->click();
    });
    QCOMPARE(ComDlgLib::ShowSaveDialog(".\\", "*.vorrel", CommonDialog::OverwritePrompt, "", ""),
             dir.filePath("asked.vorrel"));
    QCOMPARE(driver.messages.size(), 1);
    QVERIFY(driver.messages.first().contains("asked.vorrel"));
}

// A key typed right after the one that closes a dialog reaches the box that
// the keyboard goes back to: one still on its way to the closed dialog, as
// Qt delivers a key once a screen reader has seen it, and one typed while
// the dialog left a popup of its own open.
void TestComDlg::keyAfterCloseReachesWindowBack_data() {
    QTest::addColumn<bool>("popupLeftOpen");
    QTest::newRow("key on its way to the closed dialog") << false;
    QTest::newRow("popup left open by the closed dialog") << true;
}

void TestComDlg::keyAfterCloseReachesWindowBack() {
    QFETCH(bool, popupLeftOpen);
    QWidget window;
    auto* box = new QLineEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    box->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    DialogDriver driver;
    driver.then([popupLeftOpen](QDialog* dialog) {
        if (popupLeftOpen) {
            auto* menu = new QMenu(dialog);
            menu->addAction(QStringLiteral("a choice"));
            menu->popup(dialog->geometry().center());
        }
        const QPointer<QWindow> closing = dialog->windowHandle();
        dialog->reject();
        if (!popupLeftOpen)
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(closing,
                                            new QKeyEvent(type, Qt::Key_7, Qt::NoModifier, "7"));
    });
    ComDlgLib::ShowOpenDialog(".\\", "*.vorrel", 0, "", "");
    if (popupLeftOpen)
        QTest::keyClick(window.windowHandle(), Qt::Key_7);
    QTRY_COMPARE(box->text(), QStringLiteral("7"));
    QCOMPARE(driver.unexpectedDialogs, QStringList());
}

// Last: a title once given stays for every later dialog of the run.
void TestComDlg::titleStays() {
    DialogDriver driver;
    driver.cancel();
    driver.cancel();
    ComDlgLib::ShowOpenDialog(".\\", "*.vorrel", 0, "", "Pick a chart");
    ComDlgLib::ShowSaveDialog(".\\", "*.vorrel", 0, "", "");
    QCOMPARE(driver.seenTitles, (QStringList{"Pick a chart", "Pick a chart"}));
}

// A folder written the Windows way, with backslashes, opens as that folder.
void TestComDlg::folderWithBackslashes() {
    QVERIFY(QDir(dir.path()).mkpath("sub/inner"));
    DialogDriver driver;
    driver.typePath("chart.vorrel");
    QCOMPARE(ComDlgLib::ShowOpenDialog("sub\\inner\\", "*.vorrel", 0, "", ""),
             dir.filePath("sub/inner/chart.vorrel"));
    QCOMPARE(driver.seenDirectories, QStringList{dir.filePath("sub/inner")});
}

// With the flag that a file must exist, the open dialog says that a name
// typed for no file finds none, and stays open until it is cancelled.
void TestComDlg::fileMustExistFlagRefusesMissing() {
    DialogDriver driver;
    driver.typePath("nowhere.vorrel");
    driver.then([&driver](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (!box)
            return dialog->reject();
        driver.messages << box->text();
        // The file dialog under it is answered again, by the cancel below.
        if (QWidget* files = box->parentWidget())
            files->setProperty("answeredByTest", false);
        box->button(QMessageBox::Ok)->click();
    });
    driver.cancel();
    QCOMPARE(ComDlgLib::ShowOpenDialog(".\\", "*.vorrel", CommonDialog::FileMustExist, "", ""),
             QString());
    QVERIFY(driver.done());
    QCOMPARE(driver.messages.size(), 1);
    QVERIFY2(driver.messages.first().contains("nowhere.vorrel"),
             qPrintable(driver.messages.first()));
    QCOMPARE(driver.unexpectedDialogs, QStringList());
}

// A dialog opens centred over the window that was active, wherever that
// lies, not where the hidden host was made.
void TestComDlg::dialogOpensOverActiveWindow() {
    QWidget window;
    window.setGeometry(150, 100, 600, 450);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    DialogDriver driver;
    QPoint centre;
    driver.then([&centre](QDialog* dialog) {
        centre = dialog->geometry().center();
        dialog->reject();
    });
    QCOMPARE(ComDlgLib::ShowOpenDialog(".\\", "*.vorrel", 0, "", ""), QString());
    QVERIFY(driver.done());
    QVERIFY2((centre - QPoint(450, 325)).manhattanLength() <= 4,
             qPrintable(QStringLiteral("centred at %1,%2").arg(centre.x()).arg(centre.y())));
}

QTEST_MAIN(TestComDlg)
#include "tst_comdlg.moc"
