// SPDX-License-Identifier: GPL-3.0-or-later
// The font configuration read on its own thread before the application is
// made, as the program starts: Qt then finds the fonts installed, and the
// chart's font draws real glyphs.
#include "platform/desktop/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>

class TestFonts : public QObject {
    Q_OBJECT
private slots:
    void installedFontsFound();
    void glyphsDrawn_data();
    void glyphsDrawn();
};

// fonts-dejavu-core, which the set-up command installs.
void TestFonts::installedFontsFound() {
    QVERIFY(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")));
    QCOMPARE(QFontInfo(QFont(QStringLiteral("DejaVu Sans"))).family(),
             QStringLiteral("DejaVu Sans"));
}

// A narrow and a wide letter: a font's own glyphs differ in width, the
// boxes drawn where no font has the character do not.
void TestFonts::glyphsDrawn_data() {
    QTest::addColumn<QString>("narrow");
    QTest::addColumn<QString>("wide");
    QTest::newRow("Latin") << QStringLiteral("i") << QStringLiteral("W");
    QTest::newRow("digits and a blank") << QStringLiteral(" ") << QStringLiteral("8");
}

void TestFonts::glyphsDrawn() {
    QFETCH(QString, narrow);
    QFETCH(QString, wide);
    const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 12));
    QVERIFY(metrics.inFont(narrow.at(0)));
    QVERIFY(metrics.inFont(wide.at(0)));
    QCOMPARE_LT(metrics.horizontalAdvance(narrow), metrics.horizontalAdvance(wide));
}

int main(int argc, char* argv[]) {
    std::thread fonts = Fonts::readConfiguration();
    QApplication app(argc, argv);
    fonts.join();
    TestFonts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fonts.moc"
