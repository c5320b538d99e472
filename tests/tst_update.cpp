// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartFixture.h"

using Bgr = Colour::Bgr;
// Qt Test keeps table cells as meta types. The Colours column nests this type in a pair inside a
// list, so it is declared here, before any such column is added.
Q_DECLARE_METATYPE(Colour::Bgr)

namespace {

// The chart's colours as 0x00BBGGRR: a loser's name box white, a score box
// light yellow, a winner RGB(200, 250, 200), a tie RGB(200, 229, 255); the
// winner box keeps its own light green.
constexpr Bgr white = 0x00FFFFFF;
// Blue is the high byte and red the low one: C0, FF, FF is RGB(255, 255, 192). A value copied from
// an RGB source needs its outer bytes swapped.
constexpr Bgr yellow = 0x00C0FFFF;
constexpr Bgr won = 0x00C8FAC8;
// Here the byte order shows: FF is blue, E5 (229) green and C8 (200) red. The two greens read the
// same in either order.
constexpr Bgr tie = 0x00FFE5C8;
constexpr Bgr winnerGreen = 0x00C0FFC0;

// The most characters a box holds.
constexpr int boxLength = 1024;

// The four boxes of one pair (name, score, name, score): their colours and
// what each says of its state to a screen reader.
using PairColours = std::array<Bgr, 4>;
// Entry i of both members belongs to the same box, and onePair() collects the actual values in
// this order.
struct PairLook {
    PairColours colours;
    QStringList spoken;
};

// Boxes by their object names, each with its text or its colour.
using Texts = QList<std::pair<QString, QString>>;
using Colours = QList<std::pair<QString, Bgr>>;

// Makes one line per box, such as "txtVorrel8Name_0: Ann", so that a failed comparison names the
// box. An empty list stays empty and compares equal to another empty one.
QStringList listed(const Texts& texts) {
    QStringList list;
    for (const auto& [box, text] : texts)
        list << box + ": " + text;
    return list;
}

} // namespace
// The macro specialises a Qt template, so it has to stand at global scope, after the unnamed
// namespace is closed.
Q_DECLARE_METATYPE(PairLook)

class TestUpdate : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with its table by name: onePair_data() fills the rows, then onePair()
    // runs once for each. Rename both together.
    void onePair_data();
    void onePair();
    void emptyChart();
    void wholeChartInOneClick();
    void secondClick_data();
    void secondClick();
    void final_data();
    // "final" is a keyword only in certain places of a declaration, so it is a legal function name
    // here.
    void final();
    void namesOfWinnersAreWholeTexts();
    void hostileTexts_data();
    void hostileTexts();
};

// One match of the round of 16, judged by one click. The next round's slot
// starts as "earlier" so that a slot left alone shows.
void TestUpdate::onePair_data() {
    QTest::addColumn<QString>("name0");
    QTest::addColumn<QString>("score0");
    QTest::addColumn<QString>("name1");
    QTest::addColumn<QString>("score1");
    // Both score boxes after the click, joined by '|', because the click may rewrite a score as
    // well as judge it.
    QTest::addColumn<QString>("scoresAfter");
    QTest::addColumn<QString>("next");
    QTest::addColumn<PairLook>("look");

    // A loser has these same colours, so only the spoken texts tell a lost box from one that was
    // not judged.
    const PairLook unchanged{{white, yellow, white, yellow}, {"", "", "", ""}};
    const PairLook firstWins{{won, won, white, yellow}, {"winner", "winner", "lost", "lost"}};
    const PairLook secondWins{{white, yellow, won, won}, {"lost", "lost", "winner", "winner"}};
    const PairLook tied{{tie, tie, tie, tie}, {"tie", "tie", "tie", "tie"}};

    // clang-format off
    QTest::newRow("first score empty") << "Ann" << "" << "Bob" << "5" << "|5" << "earlier" << unchanged;
    QTest::newRow("second score empty") << "Ann" << "5" << "Bob" << "" << "5|" << "earlier" << unchanged;
    QTest::newRow("first wins") << "Ann" << "3" << "Bob" << "1" << "3|1" << "Ann" << firstWins;
    QTest::newRow("second wins") << "Ann" << "1" << "Bob" << "3" << "1|3" << "Bob" << secondWins;
    QTest::newRow("tie") << "Ann" << "2" << "Bob" << "2" << "2|2" << "earlier" << tied;
    // A text that does not begin with a number counts as 0, hence 0 against 0.
    QTest::newRow("words against 0 tie") << "Ann" << "abc" << "Bob" << "0" << "abc|0" << "earlier" << tied;
    // The number at the start counts and the rest is ignored. 12 beats 9 as a number, though as
    // text "12" would sort before "9".
    QTest::newRow("12 points beats 9") << "Ann" << "12 points" << "Bob" << "9" << "12 points|9" << "Ann" << firstWins;
    QTest::newRow("2.5 beats 2.49") << "Ann" << "2.5" << "Bob" << "2.49" << "2.5|2.49" << "Ann" << firstWins;
    QTest::newRow("-1 loses to 0") << "Ann" << "-1" << "Bob" << "0" << "-1|0" << "Bob" << secondWins;
    // A single blank is a text, so the match is judged with 0 for it, unlike the empty scores
    // above.
    QTest::newRow("blank is not empty") << "Ann" << " " << "Bob" << "0" << " |0" << "earlier" << tied;
    // Reading stops at the comma, whatever the locale: 2 against 2.
    QTest::newRow("2,5 ties 2") << "Ann" << "2,5" << "Bob" << "2" << "2,5|2" << "earlier" << tied;
    // Reading stops at the x, which leaves 0. Read as hexadecimal it would be 16 and win.
    QTest::newRow("0x10 loses to 1") << "Ann" << "0x10" << "Bob" << "1" << "0x10|1" << "Bob" << secondWins;
    QTest::newRow("1e3 beats 999") << "Ann" << "1e3" << "Bob" << "999" << "1e3|999" << "Ann" << firstWins;
    QTest::newRow(" 7 beats 6") << "Ann" << " 7" << "Bob" << "6" << " 7|6" << "Ann" << firstWins;
    // 1e999 is beyond the range of a double, 1e308 just within it. The overflow must still count
    // as the larger score.
    QTest::newRow("huge exponent beats largest") << "Ann" << "1e999" << "Bob" << "1e308" << "1e999|1e308" << "Ann" << firstWins;
    // Beyond that range sizes are no longer told apart, so 1e999 and 2e999 are equal.
    QTest::newRow("two huge exponents tie") << "Ann" << "1e999" << "Bob" << "2e999" << "1e999|2e999" << "earlier" << tied;
    QTest::newRow("huge negative loses") << "Ann" << "-1e999" << "Bob" << "0" << "-1e999|0" << "Bob" << secondWins;
    // "Bye" is recognised in any letter case and its score is set to 0, even over a typed 3. At 0
    // against 0 the first bye goes on, without colours or spoken texts.
    QTest::newRow("bye against bye") << "Bye" << "" << "BYE" << "3" << "0|0" << "Bye" << unchanged;
    // The bye's 7 becomes 0 although the match cannot be judged yet, so byes are handled apart
    // from the check for empty scores.
    QTest::newRow("entrant without score against bye") << "Ann" << "" << "bye" << "7" << "|0" << "earlier" << unchanged;
    QTest::newRow("entrant 3 against bye") << "Ann" << "3" << "Bye" << "" << "3|0" << "Ann" << firstWins;
    // With the entrant first, 0 against the bye's 0 is an ordinary tie and nobody goes on. The
    // next row swaps the sides, and there the bye goes on.
    QTest::newRow("entrant 0 against bye ties") << "Ann" << "0" << "Bye" << "" << "0|0" << "earlier" << tied;
    QTest::newRow("bye against entrant 0") << "Bye" << "" << "Bob" << "0" << "0|0" << "Bye" << unchanged;
    // The typed 9 is replaced by 0, which still beats -2. The name goes on as spelled, not in a
    // standard form.
    QTest::newRow("bye beats negative, own text") << "bYe" << "9" << "Bob" << "-2" << "0|-2" << "bYe" << firstWins;
    // The name is compared with its blank, so this is no bye: its score stays empty and the match
    // is not judged.
    QTest::newRow("blank before bye is a name") << " Bye" << "" << "Bob" << "1" << "|1" << "earlier" << unchanged;
    // The winner's empty name replaces "earlier", which tells this win from a slot left alone.
    QTest::newRow("empty names, winner's empty name") << "" << "4" << "" << "2" << "4|2" << "" << firstWins;
    // clang-format on
}

void TestUpdate::onePair() {
    QFETCH(QString, name0);
    QFETCH(QString, score0);
    QFETCH(QString, name1);
    QFETCH(QString, score1);
    QFETCH(QString, scoresAfter);
    QFETCH(QString, next);
    QFETCH(PairLook, look);

    ChartFixture chart;
    ChartFixture::type(chart.name(16, 0), name0);
    ChartFixture::type(chart.score(16, 0), score0);
    ChartFixture::type(chart.name(16, 1), name1);
    ChartFixture::type(chart.score(16, 1), score1);
    // Slots 0 and 1 of the round of 16 feed slot 0 of the round of 8. This text must be there
    // before the click.
    ChartFixture::type(chart.name(8, 0), QStringLiteral("earlier"));
    chart.click("cmdUpdate");

    QCOMPARE(chart.score(16, 0)->text() + '|' + chart.score(16, 1)->text(), scoresAfter);
    QCOMPARE(chart.name(8, 0)->text(), next);
    const std::array<TextBox*, 4> pair{chart.name(16, 0), chart.score(16, 0), chart.name(16, 1),
                                       chart.score(16, 1)};
    PairColours colours;
    QStringList spoken;
    for (std::size_t i = 0; i < pair.size(); ++i) {
        colours[i] = pair[i]->backColor();
        spoken << pair[i]->accessibleDescription();
    }
    QCOMPARE(colours, look.colours);
    QCOMPARE(spoken, look.spoken);
    // A name carried on does not colour its new box; only judging the next match would, and no
    // score was typed for that one.
    QCOMPARE(chart.name(8, 0)->backColor(), white);
}

// With nothing to judge, the click still switches the chart from entering names to entering
// scores: it locks the name boxes and the random buttons.
void TestUpdate::emptyChart() {
    ChartFixture chart;
    chart.click("cmdUpdate");
    // Each round is called by its number of slots, so the round also serves as the loop's limit.
    for (int round : {16, 8, 4, 2}) {
        for (int slot = 0; slot < round; ++slot) {
            QVERIFY(chart.name(round, slot)->isReadOnly());
            QVERIFY(!chart.score(round, slot)->isReadOnly());
            QVERIFY(chart.name(round, slot)->text().isEmpty());
            QVERIFY(chart.score(round, slot)->text().isEmpty());
            QCOMPARE(chart.name(round, slot)->backColor(), white);
            QCOMPARE(chart.score(round, slot)->backColor(), yellow);
        }
    }
    QVERIFY(!chart.winner()->isReadOnly());
    QVERIFY(chart.winner()->text().isEmpty());
    QVERIFY(!chart.button("cmdRandPlayers")->isEnabled());
    QVERIFY(!chart.button("cmdRandMatches")->isEnabled());
    QVERIFY(chart.button("cmdUpdate")->isEnabled());
    // A read-only name box takes no more typing.
    QTest::keyClicks(chart.name(16, 0), "x");
    QVERIFY(chart.name(16, 0)->text().isEmpty());
}

// Every score of every round typed before the first click: the higher slot
// number always wins, so P15 must come through to the winner box.
void TestUpdate::wholeChartInOneClick() {
    ChartFixture chart;
    for (int slot = 0; slot < 16; ++slot) {
        ChartFixture::type(chart.name(16, slot), QStringLiteral("P%1").arg(slot));
        ChartFixture::type(chart.score(16, slot), QString::number(slot));
    }
    // These scores stand before any name has arrived. One click can use them only if it judges the
    // rounds from 16 down to 2, each after its names are filled in.
    for (int round : {8, 4, 2})
        for (int slot = 0; slot < round; ++slot)
            ChartFixture::type(chart.score(round, slot), QString::number(slot));
    chart.click("cmdUpdate");

    // Slot 3 takes the winner of slots 6 and 7, so P7, which is 2 * 3 + 1.
    for (int slot = 0; slot < 8; ++slot)
        QCOMPARE(chart.name(8, slot)->text(), QStringLiteral("P%1").arg(2 * slot + 1));
    // Slot 2 is fed by P9 and P11 from slots 4 and 5 of the round of 8, so it shows P11, which is
    // 4 * 2 + 3.
    for (int slot = 0; slot < 4; ++slot)
        QCOMPARE(chart.name(4, slot)->text(), QStringLiteral("P%1").arg(4 * slot + 3));
    QCOMPARE(chart.name(2, 0)->text(), QStringLiteral("P7"));
    QCOMPARE(chart.name(2, 1)->text(), QStringLiteral("P15"));
    QCOMPARE(chart.winner()->text(), QStringLiteral("P15"));
    QCOMPARE(chart.name(2, 1)->backColor(), won);
    QCOMPARE(chart.score(2, 0)->backColor(), yellow);
    QCOMPARE(chart.winner()->backColor(), winnerGreen);
}

// A second click after scores changed: the match is judged again from the
// scores that are there now. Each row types into boxes by their names,
// clicks, checks the texts, types again, clicks, and checks texts and colours.
void TestUpdate::secondClick_data() {
    QTest::addColumn<Texts>("typed");
    // An empty list here means that nothing is checked between the two clicks.
    QTest::addColumn<Texts>("afterFirst");
    QTest::addColumn<Texts>("retyped");
    QTest::addColumn<Texts>("afterSecond");
    QTest::addColumn<Colours>("colours");
    // Bob, carried on, is judged in the round of 8 with the scores already there.
    QTest::newRow("a later click reverses a match")
        << Texts{{"txtVorrel16Name_0", "Ann"}, {"txtVorrel16Name_1", "Bob"},
                 {"txtVorrel16Name_2", "Cid"}, {"txtScore16_0", "3"},
                 {"txtScore16_1", "1"},        {"txtScore16_2", "1"},
                 {"txtScore16_3", "0"},        {"txtScore8_0", "5"},
                 {"txtScore8_1", "4"}}
        << Texts{{"txtVorrel8Name_0", "Ann"}, {"txtVorrel4Name_0", "Ann"}}
        << Texts{{"txtScore16_1", "4"}}
        << Texts{{"txtVorrel8Name_0", "Bob"}, {"txtVorrel4Name_0", "Bob"}}
        << Colours{{"txtVorrel16Name_0", white},
                   {"txtScore16_0", yellow},
                   {"txtVorrel16Name_1", won},
                   {"txtScore16_1", won}};
    // 3 against 1 sends Ann on, then 3 against 3 recolours all four boxes. A tie sends nobody on
    // but does not take back the name already there.
    QTest::newRow("a decided match turned into a tie")
        << Texts{{"txtVorrel16Name_0", "Ann"}, {"txtScore16_0", "3"}, {"txtScore16_1", "1"}}
        << Texts{} << Texts{{"txtScore16_1", "3"}} << Texts{{"txtVorrel8Name_0", "Ann"}}
        << Colours{{"txtVorrel16Name_0", tie},
                   {"txtScore16_0", tie},
                   {"txtVorrel16Name_1", tie},
                   {"txtScore16_1", tie}};
    // Bob wins 3 to 1, then his score is emptied. The match is skipped, so name and colours remain
    // from the first click.
    QTest::newRow("an emptied score keeps the result")
        << Texts{{"txtVorrel16Name_1", "Bob"}, {"txtScore16_0", "1"}, {"txtScore16_1", "3"}}
        << Texts{} << Texts{{"txtScore16_1", ""}} << Texts{{"txtVorrel8Name_0", "Bob"}}
        << Colours{{"txtVorrel16Name_1", won}, {"txtScore16_0", yellow}};
}

void TestUpdate::secondClick() {
    QFETCH(Texts, typed);
    QFETCH(Texts, afterFirst);
    QFETCH(Texts, retyped);
    QFETCH(Texts, afterSecond);
    QFETCH(Colours, colours);
    ChartFixture chart;
    // The tables give object names, so one lambda can fill boxes of any round. An empty text
    // empties the box.
    const auto type = [&chart](const Texts& texts) {
        for (const auto& [box, text] : texts)
            ChartFixture::type(chart.control(box), text);
    };
    // Each box with what it holds, as QCOMPARE prints it: as shown, or as
    // expected.
    const auto shown = [&chart](Texts texts) {
        // The list is a copy, so overwriting the texts through the reference leaves the expected
        // ones intact for the comparison.
        for (auto& [box, text] : texts)
            text = chart.control(box)->text();
        return listed(texts);
    };
    type(typed);
    chart.click("cmdUpdate");
    QCOMPARE(shown(afterFirst), listed(afterFirst));
    // The rows retype scores only, as the first click has made the name boxes read-only.
    type(retyped);
    // In the first row Bob now wins 4 to 3 and replaces Ann in the round of 8. The 5 already there
    // beats Cid's 4, so the same click also puts Bob in the round of 4.
    chart.click("cmdUpdate");
    QCOMPARE(shown(afterSecond), listed(afterSecond));
    Texts seen, expected;
    for (const auto& [box, colour] : colours) {
        // Colours are compared as hexadecimal text, so a failure shows the box with, say, ffe5c8
        // for a tie.
        seen.append({box, QString::number(chart.control(box)->backColor(), 16)});
        expected.append({box, QString::number(colour, 16)});
    }
    QCOMPARE(listed(seen), listed(expected));
}

void TestUpdate::final_data() {
    QTest::addColumn<QString>("finalist0");
    QTest::addColumn<QString>("score0");
    QTest::addColumn<QString>("score1");
    QTest::addColumn<QString>("winner");
    QTest::addColumn<PairColours>("colours");
    QTest::newRow("first finalist wins") << "Ann"
                                         << "2"
                                         << "1"
                                         << "Ann" << PairColours{won, won, white, yellow};
    QTest::newRow("second finalist wins") << "Ann"
                                          << "1"
                                          << "2"
                                          << "Bob" << PairColours{white, yellow, won, won};
    // The bye's empty score becomes 0, and at 0 against 0 the bye in first place wins without
    // colours, as in the earlier rounds.
    QTest::newRow("tie with a bye first") << "Bye"
                                          << ""
                                          << "0"
                                          << "Bye" << PairColours{white, yellow, white, yellow};
}

void TestUpdate::final() {
    QFETCH(QString, finalist0);
    QFETCH(QString, score0);
    QFETCH(QString, score1);
    QFETCH(QString, winner);
    QFETCH(PairColours, colours);
    ChartFixture chart;
    // The finalists are typed straight into the last round. The earlier matches have no scores, so
    // the click leaves these names alone.
    ChartFixture::type(chart.name(2, 0), finalist0);
    ChartFixture::type(chart.name(2, 1), QStringLiteral("Bob"));
    ChartFixture::type(chart.score(2, 0), score0);
    ChartFixture::type(chart.score(2, 1), score1);
    chart.click("cmdUpdate");
    QCOMPARE(chart.winner()->text(), winner);
    const PairColours actual{chart.name(2, 0)->backColor(), chart.score(2, 0)->backColor(),
                             chart.name(2, 1)->backColor(), chart.score(2, 1)->backColor()};
    QCOMPARE(actual, colours);
    QCOMPARE(chart.winner()->backColor(), winnerGreen);
}

// The winner's name goes on exactly as typed: blanks and any character kept.
void TestUpdate::namesOfWinnersAreWholeTexts() {
    ChartFixture chart;
    const QString name = QString::fromUtf8("  Łukasz 李 ");
    // Slots 14 and 15 feed slot 7 of the next round. The second name stays empty, which does not
    // stop the match from being judged.
    ChartFixture::type(chart.name(16, 14), name);
    ChartFixture::type(chart.score(16, 14), QStringLiteral("10"));
    ChartFixture::type(chart.score(16, 15), QStringLiteral("9"));
    chart.click("cmdUpdate");
    QCOMPARE(chart.name(8, 7)->text(), name);
}

// Texts pasted into the boxes that no score should be: the match is judged
// by the rules and nothing breaks.
void TestUpdate::hostileTexts_data() {
    QTest::addColumn<QString>("name0");
    QTest::addColumn<QString>("score0");
    QTest::addColumn<QString>("score1");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("shown"); // what the first score box shows
    const QString longName(boxLength, u'n');
    // 1001 characters, short enough for a box, but as a number far beyond the range of a double.
    const QString digits = "1" + QString(1000, '0');
    const QString letters(boxLength, 'x');
    // clang-format off
    QTest::newRow("a thousand digits") << "Ann" << digits << "9" << "Ann" << digits;
    // The letters count as 0 and lose to 1. The second name is not filled in, so the next slot
    // ends up empty.
    QTest::newRow("a box full of letters") << "Ann" << letters << "1" << "" << letters;
    // Here the exponent itself is too large for a signed 64-bit integer. The sign still decides:
    // huge positive beats huge negative.
    QTest::newRow("huge exponent") << "Ann" << "1e99999999999999999999" << "-1e99999999999999999999" << "Ann" << "1e99999999999999999999";
    // A box keeps no control character but TAB: each becomes a blank.
    QTest::newRow("control characters") << "Ann" << QString::fromUtf16(u"\x01\x02 5") << "1" << "Ann" << "   5";
    // Each half of a surrogate pair becomes U+FFFD. The score then no longer begins with a number
    // and counts as 0, despite the 7. The literals are split because \xD800 would otherwise take
    // the 7 as another hex digit.
    QTest::newRow("lone surrogates") << "Ann" << QString::fromUtf16(u"\xD800" u"7\xDC00") << "1" << "" << QString::fromUtf16(u"\xFFFD" u"7\xFFFD");
    QTest::newRow("the longest name") << longName << "2" << "1" << longName << "2";
    // clang-format on
}

void TestUpdate::hostileTexts() {
    QFETCH(QString, name0);
    QFETCH(QString, score0);
    QFETCH(QString, score1);
    QFETCH(QString, next);
    QFETCH(QString, shown);
    ChartFixture chart;
    chart.name(16, 0)->setText(name0);
    chart.score(16, 0)->setText(score0);
    chart.score(16, 1)->setText(score1);
    chart.click("cmdUpdate");
    QCOMPARE(chart.name(8, 0)->text(), next);
    // Read after the click, so it also shows that judging did not rewrite the score into the
    // number it stood for.
    QCOMPARE(chart.score(16, 0)->text(), shown);
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestUpdate)
#include "tst_update.moc"
