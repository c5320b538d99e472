// SPDX-License-Identifier: GPL-3.0-or-later
// The one rule by which the chart file, the games list and the text boxes
// split lines, on bytes and on text alike.
#include "platform/files/TextLines.h"

#include <QTest>

// Puts each table row through both overloads of TextLines::split, as text and then as bytes. The
// text result is checked against the row, the byte result against the text result, so a rule that
// differs between the two fails here.
class TestTextLines : public QObject {
    Q_OBJECT
private slots:
    void split_data();
    void split();
};

// "|" joins the lines expected.
void TestTextLines::split_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("maxLines");
    QTest::addColumn<QString>("lines");
    // Needed because joining hides a difference: no lines and one empty line both join to "", yet
    // count 0 and 1.
    QTest::addColumn<qsizetype>("count");
    // clang-format off
    QTest::newRow("empty") << "" << qsizetype(-1) << "" << qsizetype(0);
    QTest::newRow("one line, no end") << "a" << qsizetype(-1) << "a" << qsizetype(1);
    QTest::newRow("CR LF") << "a\r\nb\r\n" << qsizetype(-1) << "a|b" << qsizetype(2);
    QTest::newRow("lone LF") << "a\nb" << qsizetype(-1) << "a|b" << qsizetype(2);
    QTest::newRow("lone CR") << "a\rb\r" << qsizetype(-1) << "a|b" << qsizetype(2);
    QTest::newRow("LF CR is two ends") << "a\n\rb" << qsizetype(-1) << "a||b" << qsizetype(3);
    // The first CR ends "a"; the second pairs with the LF and ends an empty line, so "b" is the
    // third.
    QTest::newRow("CR CR LF") << "a\r\r\nb" << qsizetype(-1) << "a||b" << qsizetype(3);
    QTest::newRow("empty lines kept") << "\r\n\r\nx" << qsizetype(-1) << "||x" << qsizetype(3);
    QTest::newRow("only a line end") << "\n" << qsizetype(-1) << "" << qsizetype(1);
    QTest::newRow("CR at the very end") << "a\r" << qsizetype(-1) << "a" << qsizetype(1);
    // A limit of 2 drops "c"; the other rows pass -1 for no limit.
    QTest::newRow("first lines only") << "a\nb\nc\n" << qsizetype(2) << "a|b" << qsizetype(2);
    QTest::newRow("mixed ends") << "a\r\nb\nc\rd" << qsizetype(-1) << "a|b|c|d" << qsizetype(4);
    // clang-format on
}

void TestTextLines::split() {
    QFETCH(QString, text);
    QFETCH(qsizetype, maxLines);
    QFETCH(QString, lines);
    QFETCH(qsizetype, count);
    const QList<QStringView> fromText = TextLines::split(QStringView(text), maxLines);
    QStringList seen;
    for (QStringView line : fromText)
        seen << line.toString();
    QCOMPARE(seen.size(), count);
    QCOMPARE(seen.join(u'|'), lines);

    // Latin-1 gives one byte per character, so rows must keep to Latin-1 characters. The named
    // array keeps the bytes alive while the views are read.
    const QByteArray bytes = text.toLatin1();
    const QList<QByteArrayView> fromBytes = TextLines::split(QByteArrayView(bytes), maxLines);
    QStringList seenBytes;
    for (QByteArrayView line : fromBytes)
        seenBytes << QString::fromLatin1(line);
    QCOMPARE(seenBytes, seen);
}

QTEST_APPLESS_MAIN(TestTextLines)
#include "tst_textlines.moc"
