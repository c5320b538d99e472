// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Number.h"

#include <QTest>
#include <cmath>
#include <limits>

// Checks which double Number::leadingValue reads from the start of a text. Qt Test runs
// leadingValue() once for each row of leadingValue_data(), which pairs a text with the value
// wanted. The rows fix where reading stops, that a text without a number at its start gives 0, and
// that a size beyond double's range gives an infinity or 0.
class TestNumber : public QObject {
    Q_OBJECT
private slots:
    void leadingValue_data();
    void leadingValue();
};

void TestNumber::leadingValue_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    const double inf = std::numeric_limits<double>::infinity();

    QTest::newRow("integer") << "12" << 12.0;
    QTest::newRow("trailing words") << "12 points" << 12.0;
    QTest::newRow("comma is no decimal point") << "2,5" << 2.0;
    QTest::newRow("leading blank") << " 7" << 7.0;
    QTest::newRow("leading tab") << "\t4" << 4.0;
    QTest::newRow("negative") << "-1" << -1.0;
    QTest::newRow("plus sign") << "+3" << 3.0;
    QTest::newRow("no hexadecimal") << "0x10" << 0.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("upper-case exponent") << "1E2" << 100.0;
    QTest::newRow("negative exponent") << "25e-1" << 2.5;
    QTest::newRow("exponent without digits") << "1e" << 1.0;
    QTest::newRow("exponent sign without digits") << "1e+x" << 1.0;
    QTest::newRow("decimal") << "2.5" << 2.5;
    QTest::newRow("decimal near") << "2.49" << 2.49;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("trailing point") << "5." << 5.0;
    QTest::newRow("second point ends it") << "1.2.3" << 1.2;
    QTest::newRow("leading zeros") << "007" << 7.0;
    QTest::newRow("words") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blank") << " " << 0.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("point alone") << "." << 0.0;
    QTest::newRow("blank inside ends it") << "1 2" << 1.0;
    QTest::newRow("no inf") << "inf" << 0.0;
    QTest::newRow("no infinity") << "Infinity" << 0.0;
    QTest::newRow("no nan") << "nan" << 0.0;
    QTest::newRow("full-width digits are letters") << QString::fromUtf8("１２") << 0.0;
    QTest::newRow("huge exponent") << "1e999" << inf;
    QTest::newRow("huge negative") << "-1e999" << -inf;
    QTest::newRow("tiny") << "1e-999" << 0.0;
    // This exponent overflows even a 64-bit integer, so it cannot simply be stored in one and
    // applied.
    QTest::newRow("absurd exponent") << "9e99999999999999999999999" << inf;
    QTest::newRow("zero with huge exponent") << "0e999999" << 0.0;
    QTest::newRow("thousands of digits") << "1" + QString(5000, '0') << inf;
    // The digits alone stand for 10^5000, beyond any double, and e-5000 brings them back to 1:
    // digits and exponent have to be weighed together.
    QTest::newRow("thousands of digits, exponent back")
        << "1" + QString(5000, '0') + "e-5000" << 1.0;
    // The 1 is the 5001st decimal, worth 10^-5001, which e5001 lifts to exactly 1.
    QTest::newRow("long fraction") << "0." + QString(5000, '0') + "1e5001" << 1.0;
    QTest::newRow("largest double") << "1.7976931348623157e308" << 1.7976931348623157e308;
}

void TestNumber::leadingValue() {
    QFETCH(QString, text);
    QFETCH(double, expected);
    const double value = Number::leadingValue(text);
    QVERIFY2(!std::isnan(value), "never not a number");
    // Compared with == because QCOMPARE lets doubles differ slightly; 17 digits in the message
    // tell any two doubles apart.
    QVERIFY2(value == expected, qPrintable(QString::number(value, 'g', 17)));
}

QTEST_APPLESS_MAIN(TestNumber)
#include "tst_number.moc"
