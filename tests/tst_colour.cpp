// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/Colour.h"

#include <QTest>

// The text colour on a background: black where the background's relative
// luminance (WCAG 2) lies above 0.179, at which black and white text contrast
// alike, white below. The luminances in the rows' names were worked out from
// the guidelines' formula; the pairs lie one step of a channel either side
// of the threshold.
class TestColour : public QObject {
    Q_OBJECT
private slots:
    void textOn_data();
    void textOn();
};

void TestColour::textOn_data() {
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("expected");
    const QColor black(Qt::black), white(Qt::white);
    QTest::newRow("white") << QColor(255, 255, 255) << black;
    QTest::newRow("near black") << QColor(10, 10, 10) << white;
    QTest::newRow("grey 117, 0.17789") << QColor(117, 117, 117) << white;
    QTest::newRow("grey 118, 0.18116") << QColor(118, 118, 118) << black;
    QTest::newRow("pure blue, 0.0722") << QColor(0, 0, 255) << white;
    QTest::newRow("pure red, 0.2126") << QColor(255, 0, 0) << black;
    QTest::newRow("green 137, 0.17891") << QColor(0, 137, 0) << white;
    QTest::newRow("green 138, 0.18177") << QColor(0, 138, 0) << black;
    QTest::newRow("orange 199, 0.17879") << QColor(199, 80, 0) << white;
    QTest::newRow("orange 200, 0.18017") << QColor(200, 80, 0) << black;
    QTest::newRow("teal 127, 0.17895") << QColor(0, 127, 165) << white;
    QTest::newRow("teal 128, 0.18155") << QColor(0, 128, 165) << black;
}

void TestColour::textOn() {
    QFETCH(QColor, background);
    QFETCH(QColor, expected);
    QCOMPARE(Colour::textOn(background), expected);
}

QTEST_APPLESS_MAIN(TestColour)
#include "tst_colour.moc"
