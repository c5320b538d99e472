// The tournament's rules on plain texts, without a window.
#include "app/Tournament.h"

#include <QTest>
#include <array>

class TestTournament : public QObject {
    Q_OBJECT
private slots:
    void gamePool_data();
    void gamePool();
};

namespace {

const QString leftOver = QStringLiteral("left over");

// "G0" ... "G<count - 1>", the whole list times over.
QStringList games(int count, int times = 1) {
    QStringList list;
    for (int time = 0; time < times; ++time)
        for (int i = 0; i < count; ++i)
            list << QStringLiteral("G%1").arg(i);
    return list;
}

} // namespace

// The entries of the pool that take part in the shuffle: the list repeated
// until it covers every match; for a round without games one empty entry and
// what the pool held before.
void TestTournament::gamePool_data() {
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<int>("matches");
    QTest::addColumn<QStringList>("pool");
    // clang-format off
    QTest::newRow("no games, round of 16") << QStringList() << 8 << QStringList{QString()} + QStringList(7, leftOver);
    QTest::newRow("no games, final") << QStringList() << 1 << QStringList{QString()};
    QTest::newRow("1 game, round of 16") << games(1) << 8 << games(1, 8);
    QTest::newRow("3 games, round of 16") << games(3) << 8 << games(3, 3);
    QTest::newRow("5 games, round of 16") << games(5) << 8 << games(5, 2);
    QTest::newRow("7 games, round of 16") << games(7) << 8 << games(7, 2);
    QTest::newRow("8 games, round of 16") << games(8) << 8 << games(8);
    QTest::newRow("3 games, round of 8") << games(3) << 4 << games(3, 2);
    QTest::newRow("1 game, final") << games(1) << 1 << games(1);
    QTest::newRow("100 games, round of 16") << games(100) << 8 << games(100);
    // clang-format on
}

void TestTournament::gamePool() {
    QFETCH(QStringList, list);
    QFETCH(int, matches);
    QFETCH(QStringList, pool);
    std::array<QString, Tournament::poolSize> entries;
    entries.fill(leftOver);
    const int count = Tournament::fillGamePool(entries, list, matches);
    QCOMPARE(QStringList(entries.cbegin(), entries.cbegin() + count), pool);
}

QTEST_APPLESS_MAIN(TestTournament)
#include "tst_tournament.moc"
