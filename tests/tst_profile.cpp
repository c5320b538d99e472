// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileBytes.h"
#include "lib/FileLib.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Checks FileLib::ReadIniString, which looks up one key in one section of an INI file, against
// real files in a temporary folder. The table-driven tests write a row's bytes to a file, look a
// key up and compare the text returned. Whatever cannot be found or read has to give an empty
// string: a missing key, section or file, a folder, or a file that is too large. The last test
// repeats look-ups and counts the process's open files before and after.
class TestProfile : public QObject {
    Q_OBJECT
private slots:
    void readIniString_data();
    void readIniString();
    void missingFile();
    void directoryAsFile();
    void oversizedFile();
    void readingLeavesNoFileOpen_data();
    void readingLeavesNoFileOpen();

private:
    // Shared by all the tests and deleted with its files when the test object goes. missingFile()
    // relies on no test writing none.ini here.
    QTemporaryDir dir;
};

// Each row is a file's bytes and the value one look-up of it gives.
void TestProfile::readIniString_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QString long300 = QString(300, 'x');
    // clang-format off
    QTest::newRow("CRLF") << QByteArray("[Round1]\r\n1=Darts\r\n2=Chess\r\n") << "Round1" << "2" << "Chess";
    QTest::newRow("LF only") << QByteArray("[Round1]\n1=Darts\n2=Chess\n") << "Round1" << "2" << "Chess";
    QTest::newRow("CR only") << QByteArray("[Round1]\r1=Darts\r2=Chess\r") << "Round1" << "2" << "Chess";
    QTest::newRow("no last line end") << QByteArray("[Round1]\r\n1=Darts") << "Round1" << "1" << "Darts";
    QTest::newRow("section case") << QByteArray("[rOUND1]\n1=Darts\n") << "Round1" << "1" << "Darts";
    QTest::newRow("key case") << QByteArray("[Games]\nFIRST=Darts\n") << "Games" << "first" << "Darts";
    QTest::newRow("blanks around section") << QByteArray("  [ Round1 ]  \n1=Darts\n") << "Round1" << "1" << "Darts";
    QTest::newRow("blanks around key and value") << QByteArray("[Round1]\n \t1 = Table tennis \t\n") << "Round1" << "1" << "Table tennis";
    // Blanks are trimmed outside the quotes only: those inside are part of the value.
    QTest::newRow("double quotes") << QByteArray("[R]\n1=\" Darts \"\n") << "R" << "1" << " Darts ";
    QTest::newRow("single quotes") << QByteArray("[R]\n1='Pool'\n") << "R" << "1" << "Pool";
    QTest::newRow("quotes not matching") << QByteArray("[R]\n1=\"Chess'\n") << "R" << "1" << "\"Chess'";
    QTest::newRow("doubled quotes keep one pair") << QByteArray("[R]\n1=''Darts''\n") << "R" << "1" << "'Darts'";
    // A single character cannot be both the opening and the closing quote, so it stays as the
    // value.
    QTest::newRow("one quote") << QByteArray("[R]\n1=\"\n") << "R" << "1" << "\"";
    QTest::newRow("quote inside") << QByteArray("[R]\n1=Darts \"pro\"\n") << "R" << "1" << "Darts \"pro\"";
    QTest::newRow("comment line") << QByteArray("[R]\n;1=Darts\n") << "R" << "1" << "";
    QTest::newRow("indented comment") << QByteArray("[R]\n  ;1=Darts\n1=Pool\n") << "R" << "1" << "Pool";
    QTest::newRow("semicolon inside value") << QByteArray("[R]\n1=Darts ; fun\n") << "R" << "1" << "Darts ; fun";
    QTest::newRow("text after section") << QByteArray("[R] ; the first\n1=Darts\n") << "R" << "1" << "Darts";
    QTest::newRow("first key wins") << QByteArray("[R]\n1=Darts\n1=Pool\n") << "R" << "1" << "Darts";
    QTest::newRow("first section wins") << QByteArray("[R]\n1=Darts\n[R]\n1=Pool\n") << "R" << "1" << "Darts";
    // A second section of the same name is not a continuation of the first: its key 2 stays
    // unfound.
    QTest::newRow("only first section searched") << QByteArray("[R]\n1=Darts\n[R]\n2=Pool\n") << "R" << "2" << "";
    QTest::newRow("next section ends it") << QByteArray("[R]\n[S]\n1=Darts\n") << "R" << "1" << "";
    QTest::newRow("key before any section") << QByteArray("1=Darts\n[R]\n") << "R" << "1" << "";
    QTest::newRow("missing section") << QByteArray("[R]\n1=Darts\n") << "S" << "1" << "";
    QTest::newRow("missing key") << QByteArray("[R]\n1=Darts\n") << "R" << "2" << "";
    QTest::newRow("empty value") << QByteArray("[R]\n1=\n") << "R" << "1" << "";
    QTest::newRow("key without equals") << QByteArray("[R]\n1\n") << "R" << "1" << "";
    // Without its closing bracket the line opens no section, so the key below it belongs to none.
    QTest::newRow("unclosed section") << QByteArray("[R\n1=Darts\n") << "R" << "1" << "";
    // The longest value returned whole; the next row's 300 characters lose their last 46.
    QTest::newRow("value of 254") << "[R]\n1=" + QByteArray(254, 'x') << "R" << "1" << QString(254, 'x');
    QTest::newRow("value of 300 cut") << "[R]\n1=" + long300.toLatin1() << "R" << "1" << long300.left(254);
    // Byte 0x81 has no character in Windows-1252 and comes out as the control character U+0081,
    // written \xc2\x81 in the UTF-8 of the expected text.
    QTest::newRow("Windows-1252") << QByteArray("[R]\n1=Caf\xe9 \x80 \x81\n") << "R" << "1" << QString::fromUtf8("Café € \xc2\x81");
    QTest::newRow("Windows-1252 quotes") << QByteArray("[R]\n1=O\x92Neill \x93Jr.\x94 \x91Pro\x92\n") << "R" << "1" << QString::fromUtf8("O’Neill “Jr.” ‘Pro’");
    QTest::newRow("UTF-8") << QByteArray("[R]\n1=\xc5\x81ukasz \xe6\x9d\x8e\n") << "R" << "1" << QString::fromUtf8("Łukasz 李");
    QTest::newRow("UTF-8 with mark") << QByteArray("\xef\xbb\xbf[R]\n1=Caf\xc3\xa9\n") << "R" << "1" << QString::fromUtf8("Café");
    // The length is passed because the bytes contain NULs, at which a plain C string would end. In
    // \0001 the escape takes three octal digits, leaving the 1 as the key; \01 would be a single
    // byte. A\1 is 0x0141 with its low byte first, the letter Ł.
    QTest::newRow("UTF-16 little-endian, as Notepad saves Unicode") << QByteArray("\xff\xfe[\0R\0]\0\r\0\n\0001\0=\0A\1z\0\r\0\n\0", 22) << "R" << "1" << QString::fromUtf8("Łz");
    QTest::newRow("UTF-16 big-endian") << QByteArray("\xfe\xff\0[\0R\0]\0\n\0001\0=\1A\0z", 18) << "R" << "1" << QString::fromUtf8("Łz");
    // The first two bytes alone would be a UTF-8 é, but the lone 0xe9 after them is not valid
    // UTF-8, so the whole text is read as Windows-1252 and they become two characters.
    QTest::newRow("invalid UTF-8 is 1252") << QByteArray("[R]\n1=\xc3\xa9\xe9\n") << "R" << "1" << QString::fromUtf8("Ã©é");
    // A NUL ends neither the line nor the value: three characters are expected, the middle one
    // U+0000.
    QTest::newRow("NUL bytes") << QByteArray("[R]\n1=a\0b\n", 10) << "R" << "1" << QString::fromUtf16(u"a\0b", 3);
    // clang-format on
}

void TestProfile::readIniString() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const QString path = dir.filePath("games.ini");
    // All rows use one path, so each depends on writeAll replacing the bytes of the row before.
    writeAll(path, bytes);
    QCOMPARE(FileLib::ReadIniString(path, section, key), expected);
}

void TestProfile::missingFile() {
    // QCOMPARE takes a null and an empty QString as equal, so this does not tell which of the two
    // is returned.
    QCOMPARE(FileLib::ReadIniString(dir.filePath("none.ini"), "R", "1"), QString());
}

void TestProfile::directoryAsFile() {
    QCOMPARE(FileLib::ReadIniString(dir.path(), "R", "1"), QString());
}

void TestProfile::oversizedFile() {
    const QString path = dir.filePath("huge.ini");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The key comes first and the filler is a comment, so a look-up that ignored the size would
    // find Darts; only the 2 MiB after it make the result empty.
    file.write("[R]\n1=Darts\n;");
    file.write(QByteArray(2 << 20, 'x'));
    // Closing writes out what QFile still buffers, before the file is read again by its path.
    file.close();
    QCOMPARE(FileLib::ReadIniString(path, "R", "1"), QString());
}

// The games list is read at every click: each reading closes what it
// opened, whatever it found, or a long evening of draws runs out of files.
void TestProfile::readingLeavesNoFileOpen_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("value");
    QTest::newRow("a games list") << QByteArray("[R]\n1=Darts\n") << "Darts";
    QTest::newRow("an empty file") << QByteArray() << "";
    QTest::newRow("a file too large") << "[R]\n1=Darts\n;" + QByteArray(2 << 20, 'x') << "";
}

void TestProfile::readingLeavesNoFileOpen() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, value);
    const QString path = dir.filePath("open.ini");
    writeAll(path, bytes);
    // Linux lists one entry here for each descriptor the process has open. QDir::System is needed
    // for those that lead to pipes or sockets. Listing the folder opens a descriptor too, but
    // equally in both counts.
    const auto openFiles = [] {
        return QDir(QStringLiteral("/proc/self/fd"))
            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
            .size();
    };
    const qsizetype before = openFiles();
    // One descriptor left open per look-up would raise the count by 20.
    for (int i = 0; i < 20; ++i)
        QCOMPARE(FileLib::ReadIniString(path, "R", "1"), value);
    QCOMPARE(openFiles(), before);
}

QTEST_APPLESS_MAIN(TestProfile)
#include "tst_profile.moc"
