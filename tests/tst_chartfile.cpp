// SPDX-License-Identifier: GPL-3.0-or-later
#include "AsOrdinaryUser.h"
#include "ChartFixture.h"
#include "ChartLines.h"
#include "DialogDriver.h"
#include "FileBytes.h"

#include <QClipboard>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

// Reads the boxes in the order of the file's lines, so the result compares directly with the list
// of lines written to or expected from a file.
QStringList texts(ChartFixture& chart) {
    QStringList list;
    for (TextBox* box : chart.fileBoxes())
        list << box->text();
    return list;
}

// Sets the texts directly, with no typing. QStringList::value() gives an empty string past the
// end, so a short list clears the remaining boxes instead of failing.
void fill(ChartFixture& chart, const QStringList& lines) {
    const QList<TextBox*> boxes = chart.fileBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setText(lines.value(i));
}

} // namespace

// Each test drives a chart's Save and Load buttons through the real dialogs, with answers queued
// beforehand in a DialogDriver. Qt Test runs the private slots in the order declared here, and
// calls a slot ending in _data to build the rows for the test of the same name.
class TestChartFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void emptyChartIs122Bytes();
    void pastedTextStaysWhole_data();
    void pastedTextStaysWhole();
    void badLoad_data();
    void badLoad();
    void unreadableFile();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void saveReplacesWithoutQuestion();
    void loadDisablesRandomize_data();
    void loadDisablesRandomize();
    void loadKeepsColoursAndLocks();
    void cancelChangesNothing();
    void dialogsListChartsAndAllFiles();

private:
    // Saves the chart through the real save dialog, answering it with path.
    QStringList save(ChartFixture& chart, const QString& path);
    // Returns the messages shown while loading, so an empty list means that the load succeeded in
    // silence.
    QStringList load(ChartFixture& chart, const QString& path);

    // Shared by all tests and deleted with the object. Each test keeps to file names of its own,
    // and missing.vorrel must stay unwritten for badLoad.
    QTemporaryDir dir;
};

void TestChartFile::initTestCase() {
    QVERIFY(dir.isValid());
    // Open to the ordinary user of the permission tests.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::Permissions(0x7777)));
    // The current directory belongs to the whole process, so a relative file name in any later
    // test resolves inside the temporary directory.
    QDir::setCurrent(dir.path());
}

// The second answer is there only for a dialog that should not come, be it an error or a question
// about replacing a file. It then puts "unexpected" in the result. After a quiet save it stays
// unused and the list is empty, which is what callers compare with.
QStringList TestChartFile::save(ChartFixture& chart, const QString& path) {
    DialogDriver driver;
    driver.typePath(path);
    driver.then([&driver](QDialog* d) {
        driver.messages << "unexpected";
        d->reject();
    });
    chart.click("cmdSave");
    return driver.messages;
}

// Queues a reader for one message box after the file dialog. A successful load never reaches it
// and returns an empty list; a failed one returns the box's text.
QStringList TestChartFile::load(ChartFixture& chart, const QString& path) {
    DialogDriver driver;
    driver.typePath(path);
    driver.readMessage();
    chart.click("cmdLoad");
    // A message box that does not look as it should joins what the caller
    // compares, so the test fails there.
    QStringList messages = driver.messages;
    for (const QString& look : driver.messageLooks)
        if (look != QLatin1String("vorrel|no icon|1"))
            messages << QStringLiteral("a message box that looks like %1").arg(look);
    return messages;
}

void TestChartFile::roundTrip_data() {
    QTest::addColumn<QStringList>("lines");
    // True where the saved file must begin with the UTF-8 byte order mark, false where it must be
    // Windows-1252 without one.
    QTest::addColumn<bool>("utf8");
    // Blanks stand at the start, in the middle and at the end of the file, so trimming a line or
    // dropping an empty one would show up in the comparison.
    QStringList spaces = numbered("Entrant");
    spaces[0] = "  Ann  ";
    spaces[1] = " ";
    spaces[2] = "";
    spaces[60] = "\tChampion ";
    // The euro sign is in Windows-1252 but not in Latin-1, so this row also tells those two
    // encodings apart.
    QStringList ansi = numbered(QString::fromUtf8("Zoë Ñúñez €"));
    QStringList wide = ansi;
    // Three letters that Windows-1252 lacks. A single one is enough to need UTF-8, and the names
    // around them must survive that change of encoding too.
    wide[3] = QString::fromUtf8("Łukasz");
    wide[5] = QString::fromUtf8("Đorđe");
    wide[7] = QString::fromUtf8("李");
    // Alone among ASCII names, its Windows-1252 bytes would be valid UTF-8.
    QStringList lookalike = numbered("Entrant");
    // In Windows-1252 these two characters are the bytes C3 A9, which UTF-8 reads as one é. Saved
    // without a mark, the name could come back as that single letter.
    lookalike[9] = QString::fromUtf8("Ã©");
    QTest::newRow("spaces kept") << spaces << false;
    QTest::newRow("Windows-1252 names") << ansi << false;
    QTest::newRow("names beyond Windows-1252") << wide << true;
    QTest::newRow("Windows-1252 bytes that read as UTF-8") << lookalike << true;
    // In Windows-1252 the two pairs are the bytes FF FE and FE FF, the UTF-16 byte order marks.
    // They matter only at the very start of the file, hence in the first name.
    for (const char* mark : {"ÿþ", "þÿ"}) {
        QStringList marked = numbered("Entrant");
        marked[0] = QString::fromUtf8(mark) + "Ann";
        QTest::newRow(qPrintable(QStringLiteral("a first name starting like a UTF-16 mark, %1")
                                     .arg(QString::fromUtf8(mark))))
            << marked << true;
    }
    // The longest texts a box holds, in the encoding that takes the most bytes for them.
    QTest::newRow("longest texts") << QStringList(61, QString(boxLength, 'n')) << false;
    // U+674E takes three bytes in UTF-8, so with 1024 characters a box the texts come to 61 * 1024
    // * 3 = 187,392 bytes, before the mark and the line ends.
    QTest::newRow("longest texts beyond Windows-1252")
        << QStringList(61, QString(boxLength, QChar(0x674E))) << true;
    QStringList marks = numbered("Entrant");
    // U+FEFF is itself encoded as EF BB BF, so the file begins with that sequence three times:
    // once as the mark and twice as part of the name. Load may drop only the first.
    marks[0] = QString(2, QChar(0xFEFF)) + "Ann";
    QTest::newRow("a name starting with U+FEFF") << marks << true;
}

void TestChartFile::roundTrip() {
    QFETCH(QStringList, lines);
    QFETCH(bool, utf8);
    // The rows share this path, so every row after the first also saves over the chart of the row
    // before.
    const QString path = dir.filePath("round.vorrel");
    {
        // This chart is gone before the next one is made, so the texts compared at the end can
        // only have come from the file.
        ChartFixture chart;
        fill(chart, lines);
        QCOMPARE(save(chart, path), QStringList());
    }
    const QByteArray bytes = readAll(path);
    QCOMPARE(bytes.startsWith("\xEF\xBB\xBF"), utf8);
    // The last line has its line end too: 61 lines give 61 of them, not 60.
    QCOMPARE(bytes.count("\r\n"), 61);
    ChartFixture fresh;
    QCOMPARE(load(fresh, path), QStringList());
    QCOMPARE(texts(fresh), lines);
}

void TestChartFile::emptyChartIs122Bytes() {
    ChartFixture chart;
    const QString path = dir.filePath("empty.vorrel");
    QCOMPARE(save(chart, path), QStringList());
    // 61 empty lines of two bytes each make the 122 bytes. Comparing the whole contents also rules
    // out a byte order mark.
    QCOMPARE(readAll(path), QByteArray(61, 'x').replace("x", "\r\n"));
}

// What is pasted stays one line of whole characters no longer than a box
// holds, and the file stores exactly what the box shows.
void TestChartFile::pastedTextStaysWhole_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    // A CR LF pair becomes one space, not two, and a lone LF or CR becomes one space each.
    QTest::newRow("line breaks") << "Ann\r\nBob\nCid\r"
                                 << "Ann Bob Cid ";
    // The two halves are kept apart by the word between them, so neither completes a pair and each
    // becomes U+FFFD.
    QTest::newRow("lone surrogates") << QString::fromUtf16(u"Ann \xD83D and \xDE00")
                                     << QString::fromUtf16(u"Ann \xFFFD and \xFFFD");
    // A file with such a character is no chart: the box keeps none of them.
    QTest::newRow("control characters")
        << QStringLiteral("Ann\f\x1B[1mBob\a") + QChar(0) + QStringLiteral("Cid")
        << "Ann  [1mBob  Cid";
    // A name copied from a table brings its TAB, which a line can hold.
    QTest::newRow("a TAB") << "Ann\tBob"
                           << "Ann\tBob";
    // A box holds 1024 characters, the longest line Load accepts: a longer
    // paste keeps its first 1024.
    QString long1500;
    // The running alphabet shows which part was kept: the first 1024 characters start with a and
    // end with j (1023 % 26 = 9), while the last 1024 would start with i.
    for (int i = 0; i < 1500; ++i)
        long1500 += QChar(u'a' + i % 26);
    QTest::newRow("1500 characters") << long1500 << long1500.left(1024);
}

void TestChartFile::pastedTextStaysWhole() {
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    ChartFixture chart;
    QApplication::clipboard()->setText(pasted);
    chart.name(16, 0)->paste();
    QCOMPARE(chart.name(16, 0)->text(), shown);
    // Pasted with the keyboard, the typing goes on right after what was
    // pasted, as far as the box has room.
    TextBox* typed = chart.name(16, 1);
    typed->setFocus();
    QTest::keyClick(typed, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(typed, Qt::Key_Z);
    // "Ann Bob Cid " becomes "Ann Bob Cid z", but after the long paste the box is full at 1024
    // characters and the z is dropped.
    QCOMPARE(typed->text(), (shown + "z").left(1024));
    const QString path = dir.filePath("pasted.vorrel");
    QCOMPARE(save(chart, path), QStringList());
    // A line break left inside a box would raise this count and shift every later text by a line
    // on loading.
    QCOMPARE(readAll(path).count("\r\n"), 61);
    ChartFixture fresh;
    QCOMPARE(load(fresh, path), QStringList());
    QCOMPARE(fresh.name(16, 0)->text(), shown);
}

// Each file fails to load: the error names the trouble and nothing on the
// window changes.
void TestChartFile::badLoad_data() {
    // The files are made here, once, before the first row runs. A name is taken relative to the
    // temporary directory unless it starts with a slash; expected is a piece of the error text.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    writeAll(dir.filePath("empty.bin"), QByteArray());
    writeAll(dir.filePath("sixty.vorrel"), crlfLines(numbered("Line", 60)));
    QByteArray binary;
    for (int i = 0; i < 4096; ++i) {
        // 37 is odd, so each run of 256 steps yields every byte value once. Without line ends the
        // 4096 bytes form one line, and its length is reported although it holds control
        // characters as well.
        const char byte = char((i * 37 + 11) % 256);
        binary += byte == '\r' || byte == '\n' ? '\0' : byte; // no line end at all
    }
    writeAll(dir.filePath("binary.bin"), binary);
    {
        QFile huge(dir.filePath("huge.bin"));
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(300) << 20));
    }
    // Nothing ever writes to this pipe. An ordinary blocking open for reading would wait for a
    // writer and hang the test, so Load has to refuse it by its kind.
    QVERIFY(mkfifo(qPrintable(dir.filePath("pipe.vorrel")), 0666) == 0);
    {
        QPdfWriter pdf(dir.filePath("print.pdf"));
        // Declared after the writer, the painter is destroyed first and ends the page before the
        // writer goes. The PDF is complete when the block closes.
        QPainter painter(&pdf);
        painter.drawText(QPointF(100, 100), "Ann");
    }
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(dir.filePath("picture.png"), "PNG"));
    // Sixty-four lines of 199 bytes, none a line end, as a file of 61 short
    // lines passed for a chart.
    QByteArray junk;
    // The fixed seed and the unsigned arithmetic, which wraps at 32 bits, give the same junk on
    // every run. The byte is taken from the top of the seed because the low bits of such a
    // generator repeat after short periods.
    quint32 seed = 12345;
    for (int i = 0; i < 12800; ++i) {
        seed = seed * 1103515245 + 12345;
        const char byte = char(seed >> 24);
        junk += i % 200 == 199 ? '\n' : byte == '\r' || byte == '\n' ? 'x' : byte;
    }
    writeAll(dir.filePath("junk.bin"), junk);
    QStringList lines = numbered("Entrant");
    lines[4] = QStringLiteral("Ent") + QChar(0) + QStringLiteral("rant 4");
    writeAll(dir.filePath("nul.vorrel"), crlfLines(lines));
    lines = numbered("Entrant");
    lines[60] = QStringLiteral("Page\f2");
    writeAll(dir.filePath("formfeed.vorrel"), crlfLines(lines));
    lines = numbered(QString::fromUtf8("Łukasz"));
    lines[0] = QStringLiteral("\x1B[1mBold");
    writeAll(dir.filePath("escape.vorrel"), "\xEF\xBB\xBF" + lines.join("\r\n").toUtf8());
    lines = numbered("Entrant");
    lines[1] = QStringLiteral("1") + QChar(0);
    QByteArray utf16("\xFF\xFE");
    for (QChar c : lines.join("\r\n"))
        utf16 += char(c.unicode() & 0xFF) + QByteArray(1, char(c.unicode() >> 8));
    writeAll(dir.filePath("utf16nul.vorrel"), utf16);

    QTest::newRow("empty file") << "empty.bin"
                                << "is empty";
    QTest::newRow("60 lines") << "sixty.vorrel"
                              << "ends after line 60";
    QStringList tooLong = numbered("Line");
    tooLong[30] = QString(boxLength + 1, 'x');
    writeAll(dir.filePath("toolong.vorrel"), crlfLines(tooLong));

    QTest::newRow("binary") << "binary.bin"
                            << "line 1 holds more than 1024 characters";
    QTest::newRow("a line too long") << "toolong.vorrel"
                                     << "line 31 holds more than 1024 characters";
    QTest::newRow("300 MB") << "huge.bin"
                            << "line 1 holds more than 1024 characters";
    // Not text: the file's bytes hold a control character that no box holds.
    QTest::newRow("a PDF") << "print.pdf"
                           << "holds the control character U+";
    QTest::newRow("a PNG picture") << "picture.png"
                                   << "is not a chart file: line 2 holds the control character "
                                      "U+001A at character 1";
    QTest::newRow("12,800 bytes of junk") << "junk.bin"
                                          << "is not a chart file: line 1 holds the control "
                                             "character U+";
    QTest::newRow("a NUL in a line") << "nul.vorrel"
                                     << "is not a chart file: line 5 holds the control character "
                                        "U+0000 at character 4";
    QTest::newRow("a form feed in the last line")
        << "formfeed.vorrel"
        << "is not a chart file: line 61 holds the control character U+000C at character 5";
    QTest::newRow("an escape in UTF-8 with its mark")
        << "escape.vorrel"
        << "is not a chart file: line 1 holds the control character U+001B at character 1";
    QTest::newRow("a NUL in UTF-16 with its mark")
        << "utf16nul.vorrel"
        << "is not a chart file: line 2 holds the control character U+0000 at character 2";
    QTest::newRow("missing") << "missing.vorrel"
                             << "No such file or directory";
    QTest::newRow("named pipe") << "pipe.vorrel"
                                << "a device or a pipe";
    QTest::newRow("device") << "/dev/zero"
                            << "a device or a pipe";
}

void TestChartFile::badLoad() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    ChartFixture chart;
    fill(chart, numbered("Before"));
    const QString path = name.startsWith('/') ? name : dir.filePath(name);
    const QStringList messages = load(chart, path);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().startsWith("Error: ") && messages.first().contains(expected),
             qPrintable(messages.first()));
    QVERIFY2(messages.first().contains(path), "the message names the file");
    QCOMPARE(texts(chart), numbered("Before"));
    // The texts filled in include names in the round of 8, for which a successful load disables
    // this button. Still enabled, it shows that a failed load does not get that far.
    QVERIFY(chart.button("cmdRandPlayers")->isEnabled());
}

void TestChartFile::unreadableFile() {
    const QString path = dir.filePath("locked.vorrel");
    writeAll(path, crlfLines(numbered("Locked")));
    // Leaves nobody the right to read. Root would read the file all the same, so the load below
    // runs inside the AsOrdinaryUser scope.
    QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
    ChartFixture chart;
    fill(chart, numbered("Before"));
    QStringList messages;
    {
        AsOrdinaryUser user;
        messages = load(chart, path);
    }
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains("Permission denied"), qPrintable(messages.first()));
    QCOMPARE(texts(chart), numbered("Before"));
}

void TestChartFile::failedSaveKeepsOldFile_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");   // as the system gives it
    QTest::addColumn<QByteArray>("after"); // the file's bytes, or "<no file>"
    const QByteArray old = crlfLines(numbered("Old"));
    QDir(dir.path()).mkdir("readonly");
    writeAll(dir.filePath("readonlyfile.vorrel"), old);
    QVERIFY(QFile::setPermissions(dir.filePath("readonlyfile.vorrel"), QFile::Permissions(0x4444)));
    // The file has to be written before its folder loses the write permission a few lines down.
    writeAll(dir.filePath("readonly/locked.vorrel"), old);
    QVERIFY(
        QFile::setPermissions(dir.filePath("readonly/locked.vorrel"), QFile::Permissions(0x4444)));
    // Read and search permission without write: files inside can be found and opened, but none
    // created, renamed or removed.
    QVERIFY(QFile::setPermissions(dir.filePath("readonly"), QFile::Permissions(0x5555)));
    QTest::newRow("read-only file in a read-only folder")
        << dir.filePath("readonly/locked.vorrel") << "is not writable" << old;
    QTest::newRow("new file in a read-only folder")
        << dir.filePath("readonly/new.vorrel") << "Permission denied" << QByteArray("<no file>");
    // The folder is writable here, so a save that put a new file in place by renaming would
    // succeed in spite of the file's mode. The row demands that the mode is respected.
    QTest::newRow("read-only file")
        << dir.filePath("readonlyfile.vorrel") << "is not writable" << old;
}

// A Save that fails says so once, with the system's reason, and leaves what
// was there as it was: an existing file unchanged byte for byte, no file
// where there was none.
void TestChartFile::failedSaveKeepsOldFile() {
    QFETCH(QString, path);
    QFETCH(QString, reason);
    QFETCH(QByteArray, after);
    ChartFixture chart;
    fill(chart, numbered("New"));
    // Not the save() helper, which takes any second dialog for a mistake: here the error message
    // is expected and its text is needed.
    DialogDriver driver;
    driver.typePath(path);
    driver.readMessage();
    {
        AsOrdinaryUser user;
        chart.click("cmdSave");
    }
    QCOMPARE(driver.messages.size(), 1);
    QVERIFY2(driver.messages.first().startsWith("Error: ") &&
                 driver.messages.first().contains("cannot save") &&
                 driver.messages.first().contains(reason) && driver.messages.first().contains(path),
             qPrintable(driver.messages.first()));
    // The marker stands for a missing file, so one comparison covers both kinds of row.
    QCOMPARE(QFile::exists(path) ? readAll(path) : QByteArray("<no file>"), after);
}

void TestChartFile::saveReplacesWithoutQuestion() {
    const QString path = dir.filePath("replace.vorrel");
    writeAll(path, "old contents");
    ChartFixture chart;
    fill(chart, numbered("New"));
    QCOMPARE(save(chart, path), QStringList());
    // The whole file is compared, so nothing of the old contents may remain. A question before
    // replacing would already have failed the line above.
    QCOMPARE(readAll(path), crlfLines(numbered("New")));
}

// Only a name in the round of 8, in any of its eight slots, tells that the
// draw has been played from; line 33 + 2k of the file is its slot k.
void TestChartFile::loadDisablesRandomize_data() {
    QTest::addColumn<int>("line"); // from 0
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("a name") << 32 + 2 * 5 << "Ann" << false;
    QTest::newRow("spaces only") << 32 + 2 * 5 << "   " << true;
    QTest::newRow("empty") << 32 + 2 * 5 << "" << true;
    QTest::newRow("a tab is not a space") << 32 + 2 * 5 << "\t" << false;
    QTest::newRow("a name in the first slot") << 32 << "Ann" << false;
    QTest::newRow("a name in the last slot") << 32 + 2 * 7 << "Ann" << false;
    // Index 47 is the last line of the round of 8, and 48 in the next row is the first of the
    // round of 4, so the two rows mark where the rule stops.
    QTest::newRow("a score in the round of 8") << 33 + 2 * 7 << "3" << true;
    QTest::newRow("a name in the round of 4") << 48 << "Ann" << true;
    QTest::newRow("a winner") << 60 << "Ann" << true;
}

void TestChartFile::loadDisablesRandomize() {
    QFETCH(int, line);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    QStringList lines(61);
    // A name in the first round is in every row, so the rows that expect enabled buttons also show
    // that it does not count.
    lines[0] = "Ann";
    lines[line] = text;
    const QString path = dir.filePath("round8.vorrel");
    writeAll(path, crlfLines(lines));
    ChartFixture chart;
    QCOMPARE(load(chart, path), QStringList());
    // Checks that the text reached the box meant, so an enabled button cannot merely come from a
    // text that went elsewhere.
    QCOMPARE(chart.control(ChartFixture::fileOrder()[line])->text(), text);
    QCOMPARE(chart.button("cmdRandPlayers")->isEnabled(), enabled);
    QCOMPARE(chart.button("cmdRandMatches")->isEnabled(), enabled);
}

// A chart saved under a name of the user's own loads back; both dialogs
// offer charts and every file.
void TestChartFile::dialogsListChartsAndAllFiles() {
    ChartFixture chart;
    fill(chart, numbered("Named"));
    // Neither the space nor the foreign extension may be altered: Load is given the same path and
    // would not find a file saved as another name.
    const QString path = dir.filePath("club night.txt");
    DialogDriver driver;
    driver.typePath(path);
    chart.click("cmdSave");
    ChartFixture other;
    driver.typePath(path);
    other.click("cmdLoad");
    QVERIFY(driver.done());
    QCOMPARE(driver.unexpectedDialogs, QStringList());
    QCOMPARE(texts(other), numbered("Named"));
    const QString filters = QStringLiteral("Chart files (*.vorrel);All files (*)");
    QCOMPARE(driver.seenFilters, QStringList({filters, filters}));
    QCOMPARE(driver.seenNames.first(), QStringLiteral("MyVorrel.vorrel"));
}

void TestChartFile::loadKeepsColoursAndLocks() {
    ChartFixture chart;
    ChartFixture::type(chart.score(16, 0), "3");
    ChartFixture::type(chart.score(16, 1), "1");
    chart.click("cmdUpdate");
    // Taken after Update, to compare with the colour after the load. The file holds nothing but 61
    // lines of text, so colours and locks must stay as the window had them.
    const Colour::Bgr won = chart.score(16, 0)->backColor();
    const QString path = dir.filePath("plain.vorrel");
    writeAll(path, crlfLines(numbered("Loaded")));
    QCOMPARE(load(chart, path), QStringList());
    QCOMPARE(texts(chart), numbered("Loaded"));
    QCOMPARE(chart.score(16, 0)->backColor(), won);
    QVERIFY(chart.name(16, 3)->isReadOnly());
    QVERIFY(!chart.button("cmdRandMatches")->isEnabled());
}

void TestChartFile::cancelChangesNothing() {
    ChartFixture chart;
    fill(chart, numbered("Kept"));
    // Hidden entries are included, so a temporary file left behind by a cancelled save would show
    // as well.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden);
    for (const char* command : {"cmdSave", "cmdLoad"}) {
        DialogDriver driver;
        driver.cancel();
        chart.click(command);
        // True only once the queued cancel has been used, which proves that the button did open a
        // dialog.
        QVERIFY(driver.done());
        QCOMPARE(driver.unexpectedDialogs, QStringList());
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
    QCOMPARE(texts(chart), numbered("Kept"));
    QVERIFY(chart.button("cmdRandPlayers")->isEnabled());
}

// Supplies a main() with a QApplication, which the widgets, the dialogs and the clipboard need.
QTEST_MAIN(TestChartFile)
#include "tst_chartfile.moc"
