// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartLines.h"
#include "FileBytes.h"

#include "app/ChartFile.h"

#include <QTemporaryDir>
#include <QTest>

class TestChartCodec : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void windows1252_data();
    void windows1252();
    void filesLoad_data();
    void filesLoad();
    void folderIsNoChart();

private:
    // The lines of the file at path as Load reads them, or the error.
    static QStringList load(const QString& path);

    QTemporaryDir dir;
};

void TestChartCodec::initTestCase() {
    QVERIFY(dir.isValid());
}

QStringList TestChartCodec::load(const QString& path) {
    const ChartFile::Loaded loaded = ChartFile::load(path);
    return loaded.error.isEmpty() ? loaded.lines : QStringList{loaded.error};
}

// Every byte of Windows-1252 above ASCII reads as the character Windows
// gives it and is written back as the same byte. From 0x80 to 0x9F the
// characters are those of the code page's published mapping (Unicode's
// CP1252.TXT); its five unassigned bytes read, as on Windows, as the C1
// controls of the same number. From 0xA0 on, each byte is the character of
// its own number.
void TestChartCodec::windows1252_data() {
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

void TestChartCodec::windows1252() {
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

// Files as charts arrive, each loading as the lines written: from Windows
// in its code page, from Linux with bare line ends, with lines past the
// chart's, and in the other encodings, each as its mark says; a byte
// sequence that is invalid or cut short shows as U+FFFD where it stood. A
// TAB, which a name pasted from a table brings, loads wherever it stands.
void TestChartCodec::filesLoad_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QStringList windows = numbered("Spieler");
    windows[0] = QString::fromUtf8("Café €");
    windows[1] = QString::fromUtf8("3½");
    windows[2] = QString::fromUtf8("O’Brien “Jr.”");
    const QByteArray windowsBytes = "Caf\xe9 \x80\r\n3\xbd\r\nO\x92"
                                    "Brien \x93Jr.\x94\r\n" +
                                    crlfLines(windows.mid(3));
    QTest::newRow("Windows-1252, read exactly") << windowsBytes << windows;
    const QStringList lfOnly = numbered(QString::fromUtf8("Łukasz"));
    QTest::newRow("UTF-8 from Linux, LF only, no line end at the end")
        << lfOnly.join('\n').toUtf8() << lfOnly;
    QTest::newRow("70 lines, the rest ignored")
        << crlfLines(numbered("Line", 70)) << numbered("Line");
    // Only the chart's own lines tell its encoding: a line after the 61st,
    // here in Windows-1252, does not turn a UTF-8 chart into Windows-1252.
    QTest::newRow("UTF-8 chart, a Windows-1252 line after it")
        << (lfOnly.join('\n').toUtf8() + "\nCaf\xe9\n") << lfOnly;
    QTest::newRow("UTF-8 chart with CR LF, a Windows-1252 line right after it")
        << (lfOnly.join("\r\n").toUtf8() + "\r\n\xe9") << lfOnly;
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
    // Without the mark, bytes that are not whole UTF-8 to the very end are
    // Windows-1252, each byte a character.
    const QByteArray cutNoMark = crlfLines(numbered("Entrant", 60)) + "Caf\xC3\xA9 \xC3";
    QStringList cutNoMarkLines = numbered("Entrant");
    cutNoMarkLines[60] = QString::fromUtf8("Caf\u00C3\u00A9 \u00C3");
    QTest::newRow("UTF-8 without its mark, cut inside the last character")
        << cutNoMark << cutNoMarkLines;
    QStringList invalidLines = numbered("Entrant");
    invalidLines[2] = QString::fromUtf8("Entrant \uFFFD2");
    QByteArray invalid = "\xEF\xBB\xBF" + crlfLines(numbered("Entrant"));
    invalid.replace("Entrant 2\r", "Entrant \xC3"
                                   "2\r");
    QTest::newRow("UTF-8 with an invalid byte") << invalid << invalidLines;
    QStringList tabs = numbered("Entrant");
    tabs[0] = QStringLiteral("Ann\tBob");
    tabs[1] = QStringLiteral("\t");
    tabs[60] = QStringLiteral("\tCid\t");
    QTest::newRow("TABs, ASCII with CR LF") << crlfLines(tabs) << tabs;
    QStringList windowsTabs = tabs;
    windowsTabs[2] = QString::fromUtf8("Caf\u00e9\t\u20ac");
    QByteArray windowsTabBytes = crlfLines(tabs);
    windowsTabBytes.replace("Entrant 2\r", "Caf\xe9\t\x80\r");
    QTest::newRow("TABs, Windows-1252 with CR LF") << windowsTabBytes << windowsTabs;
    QStringList editedTabs = tabs;
    editedTabs[3] = QString::fromUtf8("\u0141ukasz\t\u674e");
    QTest::newRow("TABs, UTF-8 with LF and no mark")
        << editedTabs.join('\n').toUtf8() << editedTabs;
}

void TestChartCodec::filesLoad() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    const QString path = dir.filePath("encoded.vorrel");
    writeAll(path, bytes);
    QCOMPARE(load(path), lines);
}

// The file dialog opens a folder whose name is typed, so only the reader
// itself can be handed one.
void TestChartCodec::folderIsNoChart() {
    const ChartFile::Loaded loaded = ChartFile::load(dir.path());
    QVERIFY2(loaded.error.contains("it is a folder"), qPrintable(loaded.error));
    QVERIFY(loaded.lines.isEmpty());
}

QTEST_GUILESS_MAIN(TestChartCodec)
#include "tst_chartcodec.moc"
