// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString gamesPath() {
    return QCoreApplication::applicationDirPath() + "/games.ini";
}

void writeGames(const QByteArray& bytes) {
    QFile file(gamesPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(gamesPath()));
}

// A section with the games "<prefix>1" ... "<prefix>count".
QByteArray section(int round, int count, const QByteArray& prefix) {
    QByteArray text = "[Round" + QByteArray::number(round) + "]\r\n";
    for (int i = 1; i <= count; ++i)
        text += QByteArray::number(i) + "=" + prefix + QByteArray::number(i) + "\r\n";
    return text;
}

QStringList names(ChartFixture& chart) {
    QStringList list;
    for (int slot = 0; slot < 16; ++slot)
        list << chart.name(16, slot)->text();
    return list;
}

QStringList captions(ChartFixture& chart, int round) {
    QStringList list;
    for (int match = 0; match < std::max(1, round / 2); ++match)
        list << chart.caption(round, match)->text();
    return list;
}

QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

// What a fresh start shows after typing P01..P16 and pressing "Randomize
// Players", "Randomize Games" and "Randomize Players" again.
QString freshRun() {
    ChartFixture chart;
    for (int slot = 0; slot < 16; ++slot)
        ChartFixture::type(chart.name(16, slot),
                           QStringLiteral("P%1").arg(slot + 1, 2, 10, QChar('0')));
    chart.click("cmdRandPlayers");
    QStringList lines{names(chart).join(' ')};
    chart.click("cmdRandMatches");
    for (int round : {16, 8, 4, 2})
        lines << captions(chart, round).join(' ');
    chart.click("cmdRandPlayers");
    lines << names(chart).join(' ');
    return lines.join('\n');
}

const QByteArray sampleGames =
    section(1, 8, "A") + section(2, 5, "B") + section(3, 2, "C") + section(4, 1, "D");

// Puts something that is no regular file where the games list belongs.
using MakeNoFile = bool (*)(const QByteArray& path);

} // namespace

Q_DECLARE_METATYPE(MakeNoFile)

class TestRandomize : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        QFile::remove(gamesPath());
        QDir().rmdir(gamesPath());
    }
    void freshStartIsFixed();
    void players_data();
    void players();
    void playersTwiceKeepsNames();
    void playersLeaveTheRestAlone();
    void gamesPerMatch_data();
    void gamesPerMatch();
    void missingFile();
    void roundWithoutGamesTakesLeftovers();
    void gapEndsList();
    void longValueIsCut_data();
    void longValueIsCut();
    void listShapes_data();
    void listShapes();
    void gamesListThatIsNoFile_data();
    void gamesListThatIsNoFile();
    void oneReadPerClick();
    void hundredGames_data();
    void hundredGames();
    void hostileGamesList_data();
    void hostileGamesList();
    void captionsArePlainText_data();
    void captionsArePlainText();
};

// Two separate processes, each a fresh start, give the same fixed draws.
void TestRandomize::freshStartIsFixed() {
    writeGames(sampleGames);
    QStringList outputs;
    for (int run = 0; run < 2; ++run) {
        QProcess process;
        process.start(QCoreApplication::applicationFilePath(), {"--fresh-run"});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 0);
        outputs << QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    QCOMPARE(outputs[0], outputs[1]);
    // The standard fixes the generator's sequence, so these are the same on
    // every machine and compiler.
    const QString expected =
        QStringLiteral("P10 P12 P06 P01 P15 P14 P07 P04 P13 P03 P05 P16 P02 P09 P08 P11\n"
                       "A5 A7 A6 A3 A4 A1 A2 A8\n"
                       "B5 B2 B1 B4\n"
                       "C2 C1\n"
                       "D1\n"
                       "P06 P07 P01 P03 P10 P09 P15 P13 P08 P12 P04 P16 P02 P11 P05 P14");
    QCOMPARE(outputs[0], expected);
}

void TestRandomize::players_data() {
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("kept");

    QStringList sixteen;
    for (int i = 1; i <= 16; ++i)
        sixteen << QStringLiteral("Name %1").arg(i);
    QStringList nine(16);
    const QStringList nineNames{"Ann", "Bob", "Cid", "Dee", "Eve", "Fay", "Gus", "Hal", "Ida"};
    for (int i = 0; i < 9; ++i)
        nine[(i * 7 + 3) % 16] = nineNames[i];
    QStringList byes{"bye", "BYE", "bYe", " bye", "byes", "Bye ", "Ann"};
    byes.resize(16);
    QStringList blank(16);
    blank[5] = " ";

    QTest::newRow("sixteen names") << sixteen << sixteen;
    QTest::newRow("nine names anywhere") << nine << nineNames;
    QTest::newRow("all empty") << QStringList(16) << QStringList();
    QTest::newRow("bye spellings") << byes << QStringList{" bye", "byes", "Bye ", "Ann"};
    QTest::newRow("a blank name is a player") << blank << QStringList{" "};
}

// The kept names fill the top of the column in some order; "Bye" fills the rest.
void TestRandomize::players() {
    QFETCH(QStringList, typed);
    QFETCH(QStringList, kept);
    ChartFixture chart;
    for (int slot = 0; slot < 16; ++slot)
        ChartFixture::type(chart.name(16, slot), typed[slot]);
    chart.click("cmdRandPlayers");
    const QStringList after = names(chart);
    QCOMPARE(sorted(after.mid(0, kept.size())), sorted(kept));
    QCOMPARE(after.mid(kept.size()), QStringList(16 - kept.size(), "Bye"));
}

void TestRandomize::playersTwiceKeepsNames() {
    ChartFixture chart;
    for (int slot = 0; slot < 9; ++slot)
        ChartFixture::type(chart.name(16, slot), QStringLiteral("N%1").arg(slot));
    chart.click("cmdRandPlayers");
    const QStringList first = names(chart);
    chart.click("cmdRandPlayers");
    const QStringList second = names(chart);
    QCOMPARE(sorted(second), sorted(first));
    QCOMPARE(second.mid(9), QStringList(7, "Bye"));
    QVERIFY(second != first);
}

void TestRandomize::playersLeaveTheRestAlone() {
    writeGames(sampleGames);
    ChartFixture chart;
    chart.click("cmdRandMatches");
    const QStringList games = captions(chart, 16) + captions(chart, 8);
    ChartFixture::type(chart.score(16, 3), "7");
    ChartFixture::type(chart.name(8, 1), "Later");
    ChartFixture::type(chart.winner(), "Champion");
    chart.click("cmdRandPlayers");
    QCOMPARE(chart.score(16, 3)->text(), QStringLiteral("7"));
    QCOMPARE(chart.name(8, 1)->text(), QStringLiteral("Later"));
    QCOMPARE(chart.winner()->text(), QStringLiteral("Champion"));
    QCOMPARE(captions(chart, 16) + captions(chart, 8), games);
    QVERIFY(!chart.name(16, 0)->isReadOnly());
    QVERIFY(chart.button("cmdRandMatches")->isEnabled());
}

// g games for the 8 matches of the round of 16: the pool holds ceil(8 / g)
// copies of each game, so no game shows on more matches than that. Each draw
// shows the games a number of times that is one of the row's patterns (how
// often each game shows, sorted): one pattern where the pool holds 8 or 9
// entries, several from a larger pool, where some of 30 draws leave a game
// out.
void TestRandomize::gamesPerMatch_data() {
    using Patterns = QList<QList<int>>;
    QTest::addColumn<int>("games");
    QTest::addColumn<int>("copies");
    QTest::addColumn<Patterns>("patterns");
    QTest::addColumn<bool>("someLeftOut");
    QTest::newRow("1 game") << 1 << 8 << Patterns{{8}} << false;
    QTest::newRow("2 games") << 2 << 4 << Patterns{{4, 4}} << false;
    QTest::newRow("3 games") << 3 << 3 << Patterns{{2, 3, 3}} << false;
    QTest::newRow("4 games") << 4 << 2 << Patterns{{2, 2, 2, 2}} << false;
    QTest::newRow("5 games") << 5 << 2 << Patterns{{1, 1, 2, 2, 2}, {2, 2, 2, 2}} << true;
    QTest::newRow("6 games") << 6 << 2
                             << Patterns{{1, 1, 1, 1, 2, 2}, {1, 1, 2, 2, 2}, {2, 2, 2, 2}} << true;
    QTest::newRow("7 games") << 7 << 2
                             << Patterns{{1, 1, 1, 1, 1, 1, 2},
                                         {1, 1, 1, 1, 2, 2},
                                         {1, 1, 2, 2, 2},
                                         {2, 2, 2, 2}}
                             << true;
    QTest::newRow("8 games") << 8 << 1 << Patterns{QList<int>(8, 1)} << false;
    QTest::newRow("20 games") << 20 << 1 << Patterns{QList<int>(8, 1)} << false;
}

void TestRandomize::gamesPerMatch() {
    QFETCH(int, games);
    QFETCH(int, copies);
    QFETCH(QList<QList<int>>, patterns);
    QFETCH(bool, someLeftOut);
    writeGames(section(1, games, "G"));
    ChartFixture chart;
    bool leftOut = false;
    for (int run = 0; run < 30; ++run) {
        chart.click("cmdRandMatches");
        QMap<QString, int> shown;
        for (const QString& caption : captions(chart, 16))
            ++shown[caption];
        for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
            QVERIFY2(it.key().startsWith('G') && it.key().mid(1).toInt() <= games,
                     qPrintable(it.key()));
            QVERIFY2(it.value() <= copies, qPrintable(it.key()));
        }
        QList<int> seen = shown.values();
        std::sort(seen.begin(), seen.end());
        QVERIFY2(patterns.contains(seen),
                 qPrintable(QStringLiteral("%1 games shown").arg(seen.size())));
        leftOut = leftOut || shown.size() < std::min(games, 8);
    }
    QCOMPARE(leftOut, someLeftOut);
}

void TestRandomize::missingFile() {
    ChartFixture chart;
    chart.click("cmdRandMatches");
    for (int round : {16, 8, 4, 2})
        QCOMPARE(captions(chart, round), QStringList(std::max(1, round / 2), QString()));
}

// A round without games shows one empty caption and the captions that the
// earlier round of the same run left in the pool, never those of a previous run.
void TestRandomize::roundWithoutGamesTakesLeftovers() {
    writeGames(sampleGames);
    ChartFixture chart;
    chart.click("cmdRandMatches");
    writeGames(section(1, 8, "A") + section(4, 1, "D"));
    chart.click("cmdRandMatches");
    const QStringList round16 = captions(chart, 16);
    const QStringList round8 = captions(chart, 8);
    QCOMPARE(sorted(round8), sorted({QString(), round16[1], round16[2], round16[3]}));
    QCOMPARE(sorted(captions(chart, 4)), sorted({QString(), round8[1]}));
    QCOMPARE(captions(chart, 2), QStringList{"D1"});
}

void TestRandomize::gapEndsList() {
    writeGames(
        "[Round1]\r\n1=Darts\r\n2=Chess\r\n4=Pool\r\n[Round2]\r\n1=A\r\n2=B\r\n3=\r\n4=C\r\n");
    ChartFixture chart;
    chart.click("cmdRandMatches");
    QCOMPARE(sorted(captions(chart, 16)),
             sorted(QStringList(4, "Darts") + QStringList(4, "Chess")));
    QCOMPARE(sorted(captions(chart, 8)), sorted({"A", "A", "B", "B"}));
}

// A value is cut to 254 characters, never inside a character.
void TestRandomize::longValueIsCut_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("caption");
    const QString emoji = QString::fromUtf8("😀");
    QTest::newRow("300 letters") << QString(300, 'g') << QString(254, 'g');
    QTest::newRow("a character across the cut")
        << QString(253, 'g') + emoji + "tail" << QString(253, 'g');
    QTest::newRow("a character just inside")
        << QString(252, 'g') + emoji + "tail" << QString(252, 'g') + emoji;
}

void TestRandomize::longValueIsCut() {
    QFETCH(QString, value);
    QFETCH(QString, caption);
    writeGames("[Round4]\n1=" + value.toUtf8() + "\n");
    ChartFixture chart;
    chart.click("cmdRandMatches");
    QCOMPARE(chart.caption(2, 0)->text(), caption);
}

// Lists of every shape give the captions the rules say, and the draw ends for
// each of them, also where a section's first key is empty in one place and
// not in another.
void TestRandomize::listShapes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("round16"); // sorted
    QTest::addColumn<QStringList>("round8");  // sorted
    const QStringList none16(8, QString());
    // clang-format off
    QTest::newRow("first key empty, later keys not")
        << QByteArray("[Round1]\n1=\n2=A\n[Round2]\n1=B\n") << none16 << QStringList(4, "B");
    QTest::newRow("first key empty in the first of two sections")
        << QByteArray("[Round1]\n1=\n[Round1]\n1=A\n[Round2]\n1=B\n") << none16 << QStringList(4, "B");
    QTest::newRow("first key empty in the second of two sections")
        << QByteArray("[Round1]\n1=A\n[Round1]\n1=\n[Round2]\n1=B\n") << QStringList(8, "A") << QStringList(4, "B");
    QTest::newRow("one game, blanks only after it")
        << QByteArray("[Round1]\n1=A\n2=\n3=\n[Round2]\n1=B\n2=C\n")
        << QStringList(8, "A") << QStringList{"B", "B", "C", "C"};
    QTest::newRow("keys out of order")
        << QByteArray("[Round1]\n2=B\n1=A\n[Round2]\n4=D\n3=C\n2=B\n1=A\n")
        << QStringList{"A", "A", "A", "A", "B", "B", "B", "B"} << QStringList{"A", "B", "C", "D"};
    QTest::newRow("first key only as a comment")
        << QByteArray("[Round1]\n;1=A\n2=B\n[Round2]\n1=B\n") << none16 << QStringList(4, "B");
    // clang-format on
}

void TestRandomize::listShapes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, round16);
    QFETCH(QStringList, round8);
    writeGames(bytes);
    ChartFixture chart;
    chart.click("cmdRandMatches");
    QCOMPARE(sorted(captions(chart, 16)), round16);
    QCOMPARE(sorted(captions(chart, 8)), round8);
}

// Only a regular file is a games list; anything else reads as a missing list
// at once, without waiting on a pipe or reading a device for ever. The window
// says nothing; the games log tells why.
void TestRandomize::gamesListThatIsNoFile_data() {
    QTest::addColumn<MakeNoFile>("make");
    QTest::addColumn<QString>("logged");
    QTest::newRow("named pipe") << MakeNoFile([](const QByteArray& path) {
        return mkfifo(path.constData(), 0644) == 0;
    }) << "it is a device or a pipe, not a file";
    QTest::newRow("folder") << MakeNoFile([](const QByteArray& path) {
        return mkdir(path.constData(), 0755) == 0;
    }) << "it is a folder, not a file";
    QTest::newRow("link to a device") << MakeNoFile([](const QByteArray& path) {
        return symlink("/dev/zero", path.constData()) == 0;
    }) << "it is a device or a pipe, not a file";
}

void TestRandomize::gamesListThatIsNoFile() {
    QFETCH(MakeNoFile, make);
    QVERIFY(make(QFile::encodeName(gamesPath())));
    QFETCH(QString, logged);
    ChartFixture chart;
    QLoggingCategory::setFilterRules(QStringLiteral("vorrel.games.info=true"));
    const auto quiet = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
    QTest::ignoreMessage(
        QtInfoMsg,
        QStringLiteral("cannot read \"%1\": %2").arg(gamesPath(), logged).toUtf8().constData());
    for (int round = 1; round <= 4; ++round)
        QTest::ignoreMessage(QtInfoMsg, QStringLiteral("no games for [Round%1] in \"%2\"")
                                            .arg(round)
                                            .arg(gamesPath())
                                            .toUtf8()
                                            .constData());
    chart.click("cmdRandMatches");
    for (int round : {16, 8, 4, 2})
        QCOMPARE(captions(chart, round), QStringList(std::max(1, round / 2), QString()));
}

// One click opens the games list once, however many keys it reads.
void TestRandomize::oneReadPerClick() {
    writeGames(section(1, 3, "A") + section(2, 1, "B") + section(3, 5, "C"));
    const int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watcher >= 0);
    const auto close = qScopeGuard([watcher] { ::close(watcher); });
    QVERIFY(inotify_add_watch(watcher, QFile::encodeName(gamesPath()).constData(), IN_OPEN) >= 0);
    ChartFixture chart;
    chart.click("cmdRandMatches");
    int opens = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t n; (n = read(watcher, events, sizeof events)) > 0;)
        opens += int(n / sizeof(inotify_event));
    QCOMPARE(opens, 1);
}

// Every one of 100 games takes part in the draw; beyond 100 the rest are not read.
void TestRandomize::hundredGames_data() {
    QTest::addColumn<int>("games");
    QTest::newRow("exactly 100") << 100;
    QTest::newRow("150") << 150;
}

void TestRandomize::hundredGames() {
    QFETCH(int, games);
    writeGames(section(1, games, "G"));
    ChartFixture chart;
    QSet<int> seen;
    for (int run = 0; run < 150; ++run) {
        chart.click("cmdRandMatches");
        for (const QString& caption : captions(chart, 16))
            seen.insert(caption.mid(1).toInt());
    }
    QVERIFY(seen.contains(100));
    QCOMPARE(*std::max_element(seen.cbegin(), seen.cend()), 100);
    QVERIFY(seen.size() > 90);
}

// Games lists no organiser writes: the draw neither crashes nor hangs, and
// reads what the rules let it read.
void TestRandomize::hostileGamesList_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("firstGame"); // the game the round of 16 shows, if any
    QByteArray binary;
    for (int i = 0; i < 65536; ++i)
        binary += char((i * 7919 + i / 251) % 256);
    QByteArray sections;
    for (int i = 0; i < 10000; ++i)
        sections += "[Section" + QByteArray::number(i) + "]\r\n1=Game\r\n";
    sections += section(1, 1, "Last");
    QTest::newRow("binary") << binary << QString();
    QTest::newRow("10,000 sections") << sections << "Last1";
    QTest::newRow("a line of a megabyte")
        << section(1, 1, "G") + "2=" + QByteArray(1 << 20, 'x') << QString();
    QTest::newRow("huge") << section(1, 1, "G") + QByteArray(8 << 20, ';') << QString();
    // The draw reads a games list of up to 1 MiB, ending here in a comment.
    const auto ofSize = [](qsizetype size) {
        const QByteArray games = section(1, 1, "G") + ";";
        return games + QByteArray(size - games.size(), 'x');
    };
    QTest::newRow("exactly 1 MiB") << ofSize(1 << 20) << "G1";
    QTest::newRow("1 MiB and a byte") << ofSize((1 << 20) + 1) << QString();
}

void TestRandomize::hostileGamesList() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, firstGame);
    writeGames(bytes);
    ChartFixture chart;
    chart.click("cmdRandMatches");
    QCOMPARE(captions(chart, 16), QStringList(8, firstGame));
}

// A game's name is shown as the games list spells it: what looks like markup
// is not read as markup. On the painted caption the ink spans the whole text
// on one line.
void TestRandomize::captionsArePlainText_data() {
    QTest::addColumn<QByteArray>("game");
    QTest::newRow("bold tags") << QByteArray("<b>Darts</b>");
    QTest::newRow("line break") << QByteArray("Air<br>hockey");
    QTest::newRow("entity") << QByteArray("Pool &amp; snooker");
}

void TestRandomize::captionsArePlainText() {
    QFETCH(QByteArray, game);
    writeGames("[Round1]\r\n1=" + game + "\r\n");
    ChartFixture chart;
    chart.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart.window));
    chart.click("cmdRandMatches");
    QLabel* caption = chart.caption(16, 0);
    QCOMPARE(caption->text(), QString::fromLatin1(game));
    const QImage painted = caption->grab().toImage();
    const QColor background = painted.pixelColor(0, 0);
    QRect ink;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            if (painted.pixelColor(x, y) != background)
                ink |= QRect(x, y, 1, 1);
    const QFontMetrics metrics(caption->font());
    const qreal ratio = painted.devicePixelRatio();
    QVERIFY2(ink.height() / ratio <= metrics.height(),
             qPrintable(QStringLiteral("ink %1 pixels high").arg(ink.height())));
    QVERIFY2(ink.width() / ratio >= metrics.horizontalAdvance(QString::fromLatin1(game)) - 4,
             qPrintable(QStringLiteral("ink %1 pixels wide").arg(ink.width())));
}

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], "--fresh-run") == 0) {
        printf("%s\n", qPrintable(freshRun()));
        return 0;
    }
    TestRandomize test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_randomize.moc"
