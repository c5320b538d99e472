// SPDX-License-Identifier: GPL-3.0-or-later
// The tournament's rules on plain texts, without a window.
#include "app/Announcements.h"
#include "app/Tournament.h"

#include <QTest>
#include <array>

// Checks the rules in Tournament and the spoken sentences in Announcements as functions from
// values to values. The slots ending in _data fill tables, and Qt Test runs the slot of the same
// name once for a row. commandsTold has no table and makes its comparisons in sequence, stopping
// at the first that fails. No state is carried from one slot to another.
class TestTournament : public QObject {
    Q_OBJECT
private slots:
    void judge_data();
    void judge();
    void packDraw_data();
    void packDraw();
    void gamePool_data();
    void gamePool();
    void updateTold_data();
    void updateTold();
    void commandsTold();
};

namespace {

// Fills the pool before the call under test, so that an entry the call did not write can be told
// from one it set to empty.
const QString leftOver = QStringLiteral("left over");

// "G0" ... "G<count - 1>", the whole list times over.
QStringList games(int count, int times = 1) {
    // games(3, 2) gives G0 G1 G2 G0 G1 G2: whole copies one after the other, the order in which
    // the pool is expected to be filled.
    QStringList list;
    for (int time = 0; time < times; ++time)
        for (int i = 0; i < count; ++i)
            list << QStringLiteral("G%1").arg(i);
    return list;
}

} // namespace

using Tournament::Outcome;

// A pair as its four boxes hold it, and what the rules make of it: the
// outcome, the text that goes on and the two scores afterwards.
void TestTournament::judge_data() {
    QTest::addColumn<QStringList>("pair");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("advancing");
    QTest::addColumn<QStringList>("scores");
    // clang-format off
    QTest::newRow("first wins") << QStringList{"Ann", "3", "Bob", "1"} << Outcome::FirstWins << "Ann" << QStringList{"3", "1"};
    QTest::newRow("second wins") << QStringList{"Ann", "1", "Bob", "3"} << Outcome::SecondWins << "Bob" << QStringList{"1", "3"};
    QTest::newRow("tie") << QStringList{"Ann", "2", "Bob", "2"} << Outcome::Tie << "" << QStringList{"2", "2"};
    QTest::newRow("first score missing") << QStringList{"Ann", "", "Bob", "2"} << Outcome::Open << "" << QStringList{"", "2"};
    QTest::newRow("second score missing") << QStringList{"Ann", "2", "Bob", ""} << Outcome::Open << "" << QStringList{"2", ""};
    // The scores are compared as numbers, 10 against 9.5. Compared as texts, "9.5" would come out
    // ahead of "10 points".
    QTest::newRow("leading value") << QStringList{"Ann", "10 points", "Bob", "9.5"} << Outcome::FirstWins << "Ann" << QStringList{"10 points", "9.5"};
    // A text without a number in front counts as 0, which still beats -1.
    QTest::newRow("no number is 0") << QStringList{"Ann", "abc", "Bob", "-1"} << Outcome::FirstWins << "Ann" << QStringList{"abc", "-1"};
    // The empty score of a bye becomes 0 before the match is judged, so the match is not left open
    // as it is for Bob two rows of this kind above.
    QTest::newRow("bye second scores 0") << QStringList{"Ann", "1", "bye", ""} << Outcome::FirstWins << "Ann" << QStringList{"1", "0"};
    // The 5 typed for the bye is replaced by 0, and Bob wins 1 to 0. Were the typed score used,
    // the bye would win 5 to 1.
    QTest::newRow("bye first scores 0") << QStringList{"BYE", "5", "Bob", "1"} << Outcome::SecondWins << "Bob" << QStringList{"0", "1"};
    QTest::newRow("bye against a bye") << QStringList{"Bye", "", "bYe", ""} << Outcome::ByeGoesOn << "Bye" << QStringList{"0", "0"};
    // At 0 to 0 a bye in the first place goes on. The next row has the bye second with the same
    // scores, and that is a plain tie with nobody going on.
    QTest::newRow("bye first, tie at 0") << QStringList{"Bye", "", "Bob", "0"} << Outcome::ByeGoesOn << "Bye" << QStringList{"0", "0"};
    QTest::newRow("bye second, tie at 0") << QStringList{"Ann", "0", "Bye", ""} << Outcome::Tie << "" << QStringList{"0", "0"};
    // The text that goes on can be empty although the match has a winner, so callers have to look
    // at the outcome, not at whether advancing is empty.
    QTest::newRow("empty winner goes on") << QStringList{"", "2", "Bob", "1"} << Outcome::FirstWins << "" << QStringList{"2", "1"};
    QTest::newRow("a name of blanks") << QStringList{"  ", "2", "Bob", "1"} << Outcome::FirstWins << "  " << QStringList{"2", "1"};
    // clang-format on
}

void TestTournament::judge() {
    QFETCH(QStringList, pair);
    QFETCH(Outcome, outcome);
    QFETCH(QString, advancing);
    QFETCH(QStringList, scores);
    // The braces fill the pair in the order name, score, name, score, the same order as the rows
    // of judge_data.
    const Tournament::Judgement judged = Tournament::judge({pair[0], pair[1], pair[2], pair[3]});
    QCOMPARE(judged.outcome, outcome);
    QCOMPARE(judged.advancing, advancing);
    // The extra parentheses keep the comma inside the braces from being taken by the macro as one
    // between its arguments.
    QCOMPARE((QStringList{judged.firstScore, judged.secondScore}), scores);
}

// The 16 places before and after the packing: "-" marks an empty place.
void TestTournament::packDraw_data() {
    QTest::addColumn<QString>("shuffled");
    QTest::addColumn<QString>("packed");
    // clang-format off
    QTest::newRow("full draw") << "A B C D E F G H I J K L M N O P" << "A B C D E F G H I J K L M N O P";
    // The entrants move up without changing their order, so the draw made by the shuffle stands;
    // A, B and C from places 2, 5 and 15 land in 1, 2 and 3.
    QTest::newRow("empty places") << "- A - - B - - - - - - - - - C -" << "A B C Bye Bye Bye Bye Bye Bye Bye Bye Bye Bye Bye Bye Bye";
    // Byes in any of these spellings are dropped like empty places and put back at the end as
    // "Bye": two entrants leave 14 byes.
    QTest::newRow("byes re-made") << "bye A BYE B - - - - - - - - - - - Bye" << "A B Bye Bye Bye Bye Bye Bye Bye Bye Bye Bye Bye Bye Bye Bye";
    QTest::newRow("no entrants") << "- - - - - - - - - - - - - - - -" << "Bye Bye Bye Bye Bye Bye Bye Bye Bye Bye Bye Bye Bye Bye Bye Bye";
    // Only a whole text equal to "bye", whatever its case, is a bye. Names that merely begin with
    // it are kept as entrants.
    QTest::newRow("bye-like names") << "Byes Bye. - - - - - - - - - - - - - -" << "Byes Bye. Bye Bye Bye Bye Bye Bye Bye Bye Bye Bye Bye Bye Bye Bye";
    // clang-format on
}

void TestTournament::packDraw() {
    QFETCH(QString, shuffled);
    QFETCH(QString, packed);
    std::array<QString, 16> places;
    const QStringList words = shuffled.split(u' ');
    // A row with fewer than 16 words would make the loop below read past the list; QCOMPARE leaves
    // the function before that.
    QCOMPARE(words.size(), 16);
    for (std::size_t i = 0; i < places.size(); ++i)
        places[i] = words[qsizetype(i)] == u"-" ? QString() : words[qsizetype(i)];
    const std::array<QString, 16> draw = Tournament::packDraw(places);
    // An empty place would show here as two blanks in a row, so a place the packing failed to fill
    // makes the comparison fail.
    QCOMPARE(QStringList(draw.cbegin(), draw.cend()).join(u' '), packed);
}

// The entries of the pool that take part in the shuffle: the list repeated
// until it covers every match; for a round without games one empty entry and
// what the pool held before.
void TestTournament::gamePool_data() {
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<int>("matches");
    QTest::addColumn<QStringList>("pool");
    // clang-format off
    QTest::newRow("no games, round of 16") << QStringList() << 8 << QStringList{QString()} + QStringList(7, leftOver);
    // One match needs one entry, so the single empty one is enough and nothing left over is
    // reached.
    QTest::newRow("no games, final") << QStringList() << 1 << QStringList{QString()};
    QTest::newRow("1 game, round of 16") << games(1) << 8 << games(1, 8);
    // Whole copies are added until there are at least as many entries as matches: two copies give
    // 6, too few for 8, so three give 9. The surplus entry stays in the shuffle.
    QTest::newRow("3 games, round of 16") << games(3) << 8 << games(3, 3);
    QTest::newRow("5 games, round of 16") << games(5) << 8 << games(5, 2);
    QTest::newRow("7 games, round of 16") << games(7) << 8 << games(7, 2);
    // Eight games cover eight matches exactly, so no second copy is added.
    QTest::newRow("8 games, round of 16") << games(8) << 8 << games(8);
    QTest::newRow("3 games, round of 8") << games(3) << 4 << games(3, 2);
    QTest::newRow("1 game, final") << games(1) << 1 << games(1);
    // A list longer than the round is not cut to 8, so the later games have their chance in the
    // shuffle too.
    QTest::newRow("100 games, round of 16") << games(100) << 8 << games(100);
    // clang-format on
}

void TestTournament::gamePool() {
    QFETCH(QStringList, list);
    QFETCH(int, matches);
    QFETCH(QStringList, pool);
    std::array<QString, Tournament::poolSize> entries;
    entries.fill(leftOver);
    // The return value is the number of entries that count from the front; what lies behind them
    // in the array is not part of the pool and is not compared.
    const int count = Tournament::fillGamePool(entries, list, matches);
    QCOMPARE(QStringList(entries.cbegin(), entries.cbegin() + count), pool);
}

// A round as a line of tokens, one a match: "-" open, "=" a tie, a name the
// winner that went on (the first of the pair; after "^" the second, after "+"
// a Bye that met a Bye); a "*" after it marks a match this click settled
// anew.
std::vector<Announcements::Match> matches(const QString& tokens) {
    using Tournament::Outcome;
    std::vector<Announcements::Match> round;
    for (QString token : tokens.split(u' ')) {
        const bool changed = token.endsWith(u'*');
        token.remove(u'*');
        if (token == "-")
            round.push_back({Outcome::Open, {}, false});
        else if (token == "=")
            round.push_back({Outcome::Tie, {}, changed});
        else if (token.startsWith(u'^'))
            round.push_back({Outcome::SecondWins, token.mid(1), changed});
        else if (token.startsWith(u'+'))
            round.push_back({Outcome::ByeGoesOn, token.mid(1), changed});
        else
            round.push_back({Outcome::FirstWins, token, changed});
    }
    return round;
}

// What a screen reader hears after Update: how many matches of each round
// are settled, who won what this click settled, the ties, the champion.
void TestTournament::updateTold_data() {
    QTest::addColumn<QStringList>("rounds");
    QTest::addColumn<QString>("champion");
    QTest::addColumn<QString>("told");
    QTest::newRow("nothing settled") << QStringList{"- - - - - - - -", "- - - -", "- -", "-"} << ""
                                     << "Update: no match settled.";
    QTest::newRow("a winner and a tie")
        << QStringList{"Ann* =* - - - - - -", "- - - -", "- -", "-"} << ""
        << "Update: Round of 16: 2 of 8 settled; Ann won match 1, match 2 tied.";
    QTest::newRow("again, nothing new")
        << QStringList{"Ann = - - - - - -", "- - - -", "- -", "-"} << ""
        << "Update: Round of 16: 2 of 8 settled. Nothing new.";
    QTest::newRow("later rounds in the same click")
        << QStringList{"A B* C D E F G H", "A B* - -", "- -", "-"} << ""
        << "Update: Round of 16: 8 of 8 settled; B won match 2. Round of 8: 2 of 4 settled; B "
           "won match 2.";
    QTest::newRow("the final")
        << QStringList{"A B C D E F G H", "A C E G", "A E", "E*"} << "E"
        << "Update: Round of 16: 8 of 8 settled. Round of 8: 4 of 4 settled. Round of 4: 2 of 2 "
           "settled. Final: 1 of 1 settled; E won match 1. Champion: E.";
    QTest::newRow("a final the second of the pair won")
        << QStringList{"A B C D E F G H", "A C E G", "A E", "^E*"} << "E"
        << "Update: Round of 16: 8 of 8 settled. Round of 8: 4 of 4 settled. Round of 4: 2 of 2 "
           "settled. Final: 1 of 1 settled; E won match 1. Champion: E.";
    // A final between two Byes: a Bye goes on to the winner box.
    QTest::newRow("a final a Bye wins")
        << QStringList{"- - - - - - - -", "- - - -", "- -", "+Bye*"} << "Bye"
        << "Update: Final: 1 of 1 settled; Bye won match 1. Champion: Bye.";
    // The winner box still holds the champion of before the final's scores
    // were made even.
    QTest::newRow("a tied final")
        << QStringList{"A B C D E F G H", "A C E G", "A E", "=*"} << "E"
        << "Update: Round of 16: 8 of 8 settled. Round of 8: 4 of 4 settled. Round of 4: 2 of 2 "
           "settled. Final: 1 of 1 settled; match 1 tied.";
}

void TestTournament::updateTold() {
    QFETCH(QStringList, rounds);
    QFETCH(QString, champion);
    QFETCH(QString, told);
    std::array<std::vector<Announcements::Match>, 4> judged;
    // The rows list the rounds from the round of 16 to the final, and update receives them in that
    // order, with 8, 4, 2 and 1 matches.
    for (std::size_t r = 0; r < judged.size(); ++r)
        judged[r] = matches(rounds[int(r)]);
    QCOMPARE(Announcements::update(judged, champion), told);
}

// The other commands: the draw with its first pairings, the games of the
// round of 16, the file's name; each says so when it changed nothing.
void TestTournament::commandsTold() {
    const QStringList before{"Ann", "Bob", "Cid", "Dee", "Eve", "", "", "",
                             "",    "",    "",    "",    "",    "", "", ""};
    const QStringList drawn{"Dee", "Ann", "Eve", "Cid", "Bob", "Bye", "Bye", "Bye",
                            "Bye", "Bye", "Bye", "Bye", "Bye", "Bye", "Bye", "Bye"};
    QCOMPARE(Announcements::draw(drawn, before),
             "Entrants drawn. First pairings: Dee against Ann; Eve against Cid; Bob against Bye; "
             "Bye against Bye.");
    QCOMPARE(Announcements::draw(drawn, drawn), "Randomize Players: the draw is as it was.");
    // A draw that changed only below the told pairings is a new draw too.
    QStringList lowerHalf = drawn;
    lowerHalf[12] = "Eve";
    lowerHalf[4] = "Bye";
    QStringList lowerHalfBefore = drawn;
    lowerHalfBefore[4] = "Bye";
    QCOMPARE(Announcements::draw(lowerHalf, lowerHalfBefore),
             "Entrants drawn. First pairings: Dee against Ann; Eve against Cid; Bye against Bye; "
             "Bye against Bye.");
    // A name of blanks alone is heard as an empty name, not as silence.
    QStringList blanks = drawn;
    blanks[0] = "   ";
    blanks[3] = "";
    QCOMPARE(Announcements::draw(blanks, before),
             "Entrants drawn. First pairings: an empty name against Ann; Eve against an empty "
             "name; Bob against Bye; Bye against Bye.");
    const QStringList games{"Darts", "Chess", "Darts", "Pool", "Chess", "Pool", "Darts", "Pool"};
    const QStringList all =
        games + QStringList{"Quiz", "Quiz", "Quiz", "Quiz", "Go", "Go", "Final"};
    QCOMPARE(Announcements::games(games, all, QStringList(15, QString())),
             "Games drawn. Round of 16: Darts, Chess, Darts, Pool, Chess, Pool, Darts, Pool.");
    QCOMPARE(Announcements::games(games, all, all), "Randomize Games: the games are as they were.");
    // Games for the later rounds alone are games drawn, not an empty list.
    QStringList laterOnly(8, QString());
    laterOnly += QStringList{"Quiz", "Quiz", "Quiz", "Quiz", "Go", "Go", "Final"};
    QCOMPARE(Announcements::games(laterOnly.first(8), laterOnly, QStringList(15, QString())),
             "Games drawn. Round of 16: none, none, none, none, none, none, none, none.");
    // A match left without a game, as a round without games leaves one, is
    // heard as none.
    QStringList someEmpty = games;
    someEmpty[0] = "";
    someEmpty[5] = "";
    QCOMPARE(Announcements::games(someEmpty, someEmpty + all.mid(8), QStringList(15, QString())),
             "Games drawn. Round of 16: none, Chess, Darts, Pool, Chess, none, Darts, Pool.");
    QCOMPARE(Announcements::games(QStringList(8, QString()), QStringList(15, QString()), all),
             "Randomize Games: the games list has no games; the captions are empty.");
    QCOMPARE(Announcements::saved("MyVorrel.vorrel"), "Saved MyVorrel.vorrel.");
    QCOMPARE(Announcements::loaded("cup.vorrel", true), "Loaded cup.vorrel.");
    QCOMPARE(Announcements::loaded("cup.vorrel", false),
             "Loaded cup.vorrel; the chart is as it was.");
}

QTEST_APPLESS_MAIN(TestTournament)
#include "tst_tournament.moc"
