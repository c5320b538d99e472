// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartFixture.h"
#include "DialogDriver.h"

#include "app/ChartFile.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The most characters a box holds, and the longest line Load accepts.
constexpr int boxLength = 1024;

QStringList texts(ChartFixture& chart) {
    QStringList list;
    for (TextBox* box : chart.fileBoxes())
        list << box->text();
    return list;
}

void fill(ChartFixture& chart, const QStringList& lines) {
    const QList<TextBox*> boxes = chart.fileBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setText(lines.value(i));
}

QStringList numbered(const QString& stem, int count = 61) {
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("%1 %2").arg(stem).arg(i);
    return lines;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// ASCII lines, each ended by CR LF.
QByteArray crlfLines(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

// While it lives, the process runs as an ordinary user, since root may read
// and write anything. The saved user stays root, so it can return.
struct AsOrdinaryUser {
    AsOrdinaryUser() {
        if (geteuid() == 0)
            dropped = setresgid(65534, 65534, 0) == 0 && setresuid(65534, 65534, 0) == 0;
    }
    ~AsOrdinaryUser() {
        if (dropped && (setresuid(0, 0, 0) != 0 || setresgid(0, 0, 0) != 0))
            qFatal("cannot return to root");
    }
    bool dropped = false;
};

} // namespace

class TestChartFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void emptyChartIs122Bytes();
    void windowsFileLoadsExactly();
    void windows1252_data();
    void windows1252();
    void linuxFileLoads();
    void moreThan61LinesIgnoresRest();
    void encodings_data();
    void encodings();
    void pastedTextStaysWhole_data();
    void pastedTextStaysWhole();
    void badLoad_data();
    void badLoad();
    void unreadableFile();
    void folderIsNoChart();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void saveKeepsPermissions_data();
    void saveKeepsPermissions();
    void saveReplacesWithoutQuestion();
    void loadDisablesRandomize_data();
    void loadDisablesRandomize();
    void loadKeepsColoursAndLocks();
    void cancelChangesNothing();
    void dialogsListChartsAndAllFiles();
    void saveKilledMidwayKeepsAWholeFile();
    void fullDiskKeepsOldFile();

private:
    // Saves the chart through the real save dialog, answering it with path.
    QStringList save(ChartFixture& chart, const QString& path);
    QStringList load(ChartFixture& chart, const QString& path);

    QTemporaryDir dir;
};

void TestChartFile::initTestCase() {
    QVERIFY(dir.isValid());
    // Open to the ordinary user of the permission tests.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::Permissions(0x7777)));
    QDir::setCurrent(dir.path());
}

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
    QTest::addColumn<bool>("utf8");
    QStringList spaces = numbered("Entrant");
    spaces[0] = "  Ann  ";
    spaces[1] = " ";
    spaces[2] = "";
    spaces[60] = "\tChampion ";
    QStringList ansi = numbered(QString::fromUtf8("Zoë Ñúñez €"));
    QStringList wide = ansi;
    wide[3] = QString::fromUtf8("Łukasz");
    wide[5] = QString::fromUtf8("Đorđe");
    wide[7] = QString::fromUtf8("李");
    // Alone among ASCII names, its Windows-1252 bytes would be valid UTF-8.
    QStringList lookalike = numbered("Entrant");
    lookalike[9] = QString::fromUtf8("Ã©");
    QTest::newRow("spaces kept") << spaces << false;
    QTest::newRow("Windows-1252 names") << ansi << false;
    QTest::newRow("names beyond Windows-1252") << wide << true;
    QTest::newRow("Windows-1252 bytes that read as UTF-8") << lookalike << true;
    for (const char* mark : {"ÿþ", "þÿ"}) {
        QStringList marked = numbered("Entrant");
        marked[0] = QString::fromUtf8(mark) + "Ann";
        QTest::newRow(qPrintable(QStringLiteral("a first name starting like a UTF-16 mark, %1")
                                     .arg(QString::fromUtf8(mark))))
            << marked << true;
    }
    // The longest texts a box holds, in the encoding that takes the most bytes for them.
    QTest::newRow("longest texts") << QStringList(61, QString(boxLength, 'n')) << false;
    QTest::newRow("longest texts beyond Windows-1252")
        << QStringList(61, QString(boxLength, QChar(0x674E))) << true;
    QStringList marks = numbered("Entrant");
    marks[0] = QString(2, QChar(0xFEFF)) + "Ann";
    QTest::newRow("a name starting with U+FEFF") << marks << true;
}

void TestChartFile::roundTrip() {
    QFETCH(QStringList, lines);
    QFETCH(bool, utf8);
    const QString path = dir.filePath("round.vorrel");
    {
        ChartFixture chart;
        fill(chart, lines);
        QCOMPARE(save(chart, path), QStringList());
    }
    const QByteArray bytes = readAll(path);
    QCOMPARE(bytes.startsWith("\xEF\xBB\xBF"), utf8);
    QCOMPARE(bytes.count("\r\n"), 61);
    ChartFixture fresh;
    QCOMPARE(load(fresh, path), QStringList());
    QCOMPARE(texts(fresh), lines);
}

void TestChartFile::emptyChartIs122Bytes() {
    ChartFixture chart;
    const QString path = dir.filePath("empty.vorrel");
    QCOMPARE(save(chart, path), QStringList());
    QCOMPARE(readAll(path), QByteArray(61, 'x').replace("x", "\r\n"));
}

void TestChartFile::windowsFileLoadsExactly() {
    QStringList lines = numbered("Spieler");
    lines[0] = QString::fromUtf8("Café €");
    lines[1] = QString::fromUtf8("3½");
    lines[2] = QString::fromUtf8("O’Brien “Jr.”");
    const QString path = dir.filePath("windows.vorrel");
    writeAll(path, "Caf\xe9 \x80\r\n3\xbd\r\nO\x92"
                   "Brien \x93Jr.\x94\r\n" +
                       crlfLines(lines.mid(3)));
    ChartFixture chart;
    QCOMPARE(load(chart, path), QStringList());
    QCOMPARE(texts(chart), lines);
}

// Every byte of Windows-1252 above ASCII reads as the character Windows
// gives it and is written back as the same byte. From 0x80 to 0x9F the
// characters are those of the code page's published mapping (Unicode's
// CP1252.TXT); its five unassigned bytes read, as on Windows, as the C1
// controls of the same number. From 0xA0 on, each byte is the character of
// its own number.
void TestChartFile::windows1252_data() {
    QTest::addColumn<char>("byte");
    QTest::addColumn<QChar>("character");
    const struct {
        unsigned char byte;
        char16_t character;
    } high[] = {
        {0x80, 0x20AC}, {0x81, 0x0081}, {0x82, 0x201A}, {0x83, 0x0192}, {0x84, 0x201E},
        {0x85, 0x2026}, {0x86, 0x2020}, {0x87, 0x2021}, {0x88, 0x02C6}, {0x89, 0x2030},
        {0x8A, 0x0160}, {0x8B, 0x2039}, {0x8C, 0x0152}, {0x8D, 0x008D}, {0x8E, 0x017D},
        {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018}, {0x92, 0x2019}, {0x93, 0x201C},
        {0x94, 0x201D}, {0x95, 0x2022}, {0x96, 0x2013}, {0x97, 0x2014}, {0x98, 0x02DC},
        {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A}, {0x9C, 0x0153}, {0x9D, 0x009D},
        {0x9E, 0x017E}, {0x9F, 0x0178},
    };
    for (const auto& [byte, character] : high)
        QTest::addRow("0x%X U+%04X", byte, unsigned(character)) << char(byte) << QChar(character);
    for (int byte : {0xA0, 0xA9, 0xBD, 0xC0, 0xD7, 0xDF, 0xE9, 0xF7, 0xFF})
        QTest::addRow("0x%X", byte) << char(byte) << QChar(byte);
}

void TestChartFile::windows1252() {
    QFETCH(char, byte);
    QFETCH(QChar, character);
    const QString path = dir.filePath("byte.vorrel");
    const QByteArray bytes =
        "O" + QByteArray(1, byte) + "Brien\r\n" + crlfLines(numbered("Entrant", 60));
    writeAll(path, bytes);
    const ChartFile::Loaded loaded = ChartFile::load(path);
    QVERIFY2(loaded.error.isEmpty(), qPrintable(loaded.error));
    QCOMPARE(loaded.lines.value(0), QStringLiteral("O") + character + QStringLiteral("Brien"));
    QVERIFY(ChartFile::save(path, loaded.lines).isEmpty());
    QCOMPARE(readAll(path), bytes);
}

void TestChartFile::linuxFileLoads() {
    QStringList lines = numbered(QString::fromUtf8("Łukasz"));
    const QString path = dir.filePath("linux.vorrel");
    writeAll(path, lines.join('\n').toUtf8()); // LF only, no line end at the end
    ChartFixture chart;
    QCOMPARE(load(chart, path), QStringList());
    QCOMPARE(texts(chart), lines);
}

void TestChartFile::moreThan61LinesIgnoresRest() {
    const QString path = dir.filePath("long.vorrel");
    writeAll(path, crlfLines(numbered("Line", 70)));
    ChartFixture chart;
    QCOMPARE(load(chart, path), QStringList());
    QCOMPARE(texts(chart), numbered("Line"));
}

// Files in the encodings a chart arrives in: each loads as its mark says, and
// a byte sequence that is invalid or cut short shows as U+FFFD where it stood.
void TestChartFile::encodings_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QStringList names = numbered(QString::fromUtf8("Łukasz 李 😀"));
    const QString text = names.join("\r\n") + "\r\n";
    QByteArray le("\xFF\xFE"), be("\xFE\xFF");
    for (QChar c : text) {
        le += char(c.unicode() & 0xFF) + QByteArray(1, char(c.unicode() >> 8));
        be += char(c.unicode() >> 8) + QByteArray(1, char(c.unicode() & 0xFF));
    }
    QTest::newRow("UTF-16 little-endian, as Notepad saves Unicode") << le << names;
    QTest::newRow("UTF-16 big-endian") << be << names;
    QStringList broken = names;
    QByteArray lone = le;
    lone.insert(4, QByteArray("\x00\xD8", 2)); // a high surrogate alone before the second character
    broken[0] = QString::fromUtf8("Ł\uFFFDukasz 李 😀 0");
    QTest::newRow("UTF-16 with a lone surrogate") << lone << broken;
    const QByteArray cut =
        "\xEF\xBB\xBF" + crlfLines(numbered("Entrant", 60)) + "Entrant 60 \xE6\x9D";
    QStringList cutLines = numbered("Entrant");
    cutLines[60] = QString::fromUtf8("Entrant 60 \uFFFD\uFFFD");
    QTest::newRow("UTF-8 cut inside the last character") << cut << cutLines;
    QStringList invalidLines = numbered("Entrant");
    invalidLines[2] = QString::fromUtf8("Entrant \uFFFD2");
    QByteArray invalid = "\xEF\xBB\xBF" + crlfLines(numbered("Entrant"));
    invalid.replace("Entrant 2\r", "Entrant \xC3"
                                   "2\r");
    QTest::newRow("UTF-8 with an invalid byte") << invalid << invalidLines;
}

void TestChartFile::encodings() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    const QString path = dir.filePath("encoded.vorrel");
    writeAll(path, bytes);
    ChartFixture chart;
    QCOMPARE(load(chart, path), QStringList());
    QCOMPARE(texts(chart), lines);
}

// What is pasted stays one line of whole characters no longer than a box
// holds, and the file stores exactly what the box shows.
void TestChartFile::pastedTextStaysWhole_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::newRow("line breaks") << "Ann\r\nBob\nCid\r"
                                 << "Ann Bob Cid ";
    QTest::newRow("lone surrogates") << QString::fromUtf16(u"Ann \xD83D and \xDE00")
                                     << QString::fromUtf16(u"Ann \xFFFD and \xFFFD");
    // A box holds 1024 characters, the longest line Load accepts: a longer
    // paste keeps its first 1024.
    QString long1500;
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
    const QString path = dir.filePath("pasted.vorrel");
    QCOMPARE(save(chart, path), QStringList());
    QCOMPARE(readAll(path).count("\r\n"), 61);
    ChartFixture fresh;
    QCOMPARE(load(fresh, path), QStringList());
    QCOMPARE(fresh.name(16, 0)->text(), shown);
}

// Each file fails to load: the error names the trouble and nothing on the
// window changes.
void TestChartFile::badLoad_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    writeAll(dir.filePath("empty.bin"), QByteArray());
    writeAll(dir.filePath("sixty.vorrel"), crlfLines(numbered("Line", 60)));
    QByteArray binary;
    for (int i = 0; i < 4096; ++i) {
        const char byte = char((i * 37 + 11) % 256);
        binary += byte == '\r' || byte == '\n' ? '\0' : byte; // no line end at all
    }
    writeAll(dir.filePath("binary.bin"), binary);
    {
        QFile huge(dir.filePath("huge.bin"));
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(300) << 20));
    }
    QVERIFY(mkfifo(qPrintable(dir.filePath("pipe.vorrel")), 0666) == 0);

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
    QVERIFY(chart.button("cmdRandPlayers")->isEnabled());
}

void TestChartFile::unreadableFile() {
    const QString path = dir.filePath("locked.vorrel");
    writeAll(path, crlfLines(numbered("Locked")));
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

// The file dialog opens a folder whose name is typed, so only the reader
// itself can be handed one.
void TestChartFile::folderIsNoChart() {
    const ChartFile::Loaded loaded = ChartFile::load(dir.path());
    QVERIFY2(loaded.error.contains("it is a folder"), qPrintable(loaded.error));
    QVERIFY(loaded.lines.isEmpty());
}

void TestChartFile::failedSaveKeepsOldFile_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QByteArray>("after"); // the file's bytes, or "<no file>"
    const QByteArray old = crlfLines(numbered("Old"));
    QDir(dir.path()).mkdir("readonly");
    writeAll(dir.filePath("readonlyfile.vorrel"), old);
    QVERIFY(QFile::setPermissions(dir.filePath("readonlyfile.vorrel"), QFile::Permissions(0x4444)));
    writeAll(dir.filePath("readonly/locked.vorrel"), old);
    QVERIFY(
        QFile::setPermissions(dir.filePath("readonly/locked.vorrel"), QFile::Permissions(0x4444)));
    QVERIFY(QFile::setPermissions(dir.filePath("readonly"), QFile::Permissions(0x5555)));
    QTest::newRow("read-only file in a read-only folder")
        << dir.filePath("readonly/locked.vorrel") << "cannot save" << old;
    QTest::newRow("new file in a read-only folder")
        << dir.filePath("readonly/new.vorrel") << "cannot save" << QByteArray("<no file>");
    QTest::newRow("read-only file") << dir.filePath("readonlyfile.vorrel") << "cannot save" << old;
}

// A Save that fails says so once, and leaves what was there as it was: an
// existing file unchanged byte for byte, no file where there was none.
void TestChartFile::failedSaveKeepsOldFile() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QFETCH(QByteArray, after);
    ChartFixture chart;
    fill(chart, numbered("New"));
    DialogDriver driver;
    driver.typePath(path);
    driver.readMessage();
    {
        AsOrdinaryUser user;
        chart.click("cmdSave");
    }
    QCOMPARE(driver.messages.size(), 1);
    QVERIFY2(driver.messages.first().startsWith("Error: ") &&
                 driver.messages.first().contains(expected) &&
                 driver.messages.first().contains(path),
             qPrintable(driver.messages.first()));
    QCOMPARE(QFile::exists(path) ? readAll(path) : QByteArray("<no file>"), after);
}

// A chart the user may write keeps its owner and permissions when saved over,
// also in a folder where the user may make no new file (a shared folder):
// there it is written over in place.
void TestChartFile::saveKeepsPermissions_data() {
    QTest::addColumn<bool>("lockedFolder");
    QTest::newRow("replaced from beside it") << false;
    QTest::newRow("written in place in a locked folder") << true;
}

void TestChartFile::saveKeepsPermissions() {
    QFETCH(bool, lockedFolder);
    if (geteuid() != 0)
        QSKIP("needs root: the chart is given to another user, who then saves it");
    QTemporaryDir folder(dir.filePath("shared-XXXXXX"));
    const QString path = folder.filePath("chart.vorrel");
    writeAll(path, crlfLines(numbered("Old")));
    QVERIFY(chown(qPrintable(path), 65534, 65534) == 0 && chmod(qPrintable(path), 0640) == 0);
    QVERIFY(chmod(qPrintable(folder.path()), lockedFolder ? 0555 : 0777) == 0);
    ChartFixture chart;
    fill(chart, numbered("New"));
    QStringList messages;
    {
        AsOrdinaryUser user;
        QVERIFY(user.dropped);
        messages = save(chart, path);
    }
    QCOMPARE(messages, QStringList());
    QCOMPARE(readAll(path), crlfLines(numbered("New")));
    struct stat info {};
    QVERIFY(stat(qPrintable(path), &info) == 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0640));
    QCOMPARE(info.st_uid, uid_t(65534));
    QVERIFY(chmod(qPrintable(folder.path()), 0700) == 0);
}

void TestChartFile::saveReplacesWithoutQuestion() {
    const QString path = dir.filePath("replace.vorrel");
    writeAll(path, "old contents");
    ChartFixture chart;
    fill(chart, numbered("New"));
    QCOMPARE(save(chart, path), QStringList());
    QCOMPARE(readAll(path), crlfLines(numbered("New")));
}

void TestChartFile::loadDisablesRandomize_data() {
    QTest::addColumn<QString>("round8Name");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("a name") << "Ann" << false;
    QTest::newRow("spaces only") << "   " << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("a tab is not a space") << "\t" << false;
}

void TestChartFile::loadDisablesRandomize() {
    QFETCH(QString, round8Name);
    QFETCH(bool, enabled);
    QStringList lines(61);
    lines[0] = "Ann";
    lines[32 + 2 * 5] = round8Name; // txtVorrel8Name(5)
    const QString path = dir.filePath("round8.vorrel");
    writeAll(path, crlfLines(lines));
    ChartFixture chart;
    QCOMPARE(load(chart, path), QStringList());
    QCOMPARE(chart.name(8, 5)->text(), round8Name);
    QCOMPARE(chart.button("cmdRandPlayers")->isEnabled(), enabled);
    QCOMPARE(chart.button("cmdRandMatches")->isEnabled(), enabled);
}

// A chart saved under a name of the user's own loads back; both dialogs
// offer charts and every file.
void TestChartFile::dialogsListChartsAndAllFiles() {
    ChartFixture chart;
    fill(chart, numbered("Named"));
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
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden);
    for (const char* command : {"cmdSave", "cmdLoad"}) {
        DialogDriver driver;
        driver.cancel();
        chart.click(command);
        QVERIFY(driver.done());
        QCOMPARE(driver.unexpectedDialogs, QStringList());
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
    QCOMPARE(texts(chart), numbered("Kept"));
    QVERIFY(chart.button("cmdRandPlayers")->isEnabled());
}

// Two large charts that the save loop below writes in turn.
QStringList version(char letter) {
    return numbered(QString(boxLength - 3, QChar(letter)));
}

// A process that saves over one file again and again is killed at moments
// spread over its writes: the file is always one whole chart or the other.
void TestChartFile::saveKilledMidwayKeepsAWholeFile() {
    const QString path = dir.filePath("killed.vorrel");
    QVERIFY(ChartFile::save(path, version('a')).isEmpty());
    for (int round = 0; round < 12; ++round) {
        QProcess saver;
        saver.start(QCoreApplication::applicationFilePath(), {"--save-loop", path});
        QVERIFY(saver.waitForStarted());
        QTest::qWait(30 + 7 * round);
        ::kill(pid_t(saver.processId()), SIGKILL);
        QVERIFY(saver.waitForFinished());
        const ChartFile::Loaded loaded = ChartFile::load(path);
        QVERIFY2(loaded.error.isEmpty(), qPrintable(loaded.error));
        QVERIFY(loaded.lines == version('a') || loaded.lines == version('b'));
    }
}

// On a small file system that fills up, the failed save says so and the old
// chart stays as it was.
void TestChartFile::fullDiskKeepsOldFile() {
    if (geteuid() != 0)
        QSKIP("mounting a small file system needs root");
    QTemporaryDir small;
    QVERIFY(mount("tmpfs", qPrintable(small.path()), "tmpfs", 0, "size=32k") == 0);
    const auto unmount = qScopeGuard([&] { umount(qPrintable(small.path())); });
    const QString path = small.filePath("full.vorrel");
    QVERIFY(ChartFile::save(path, numbered("Old")).isEmpty());
    ChartFixture chart;
    fill(chart, QStringList(61, QString(boxLength, 'n')));
    DialogDriver driver;
    driver.typePath(path);
    driver.readMessage();
    chart.click("cmdSave");
    QCOMPARE(driver.messages.size(), 1);
    QVERIFY2(driver.messages.first().contains("No space left on device"),
             qPrintable(driver.messages.first()));
    QCOMPARE(readAll(path), crlfLines(numbered("Old")));
}

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--save-loop") == 0) {
        for (int i = 0;; ++i)
            ChartFile::save(QString::fromLocal8Bit(argv[2]), version(i % 2 ? 'a' : 'b'));
    }
    TestChartFile test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_chartfile.moc"
