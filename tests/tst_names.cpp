// SPDX-License-Identifier: GPL-3.0-or-later
// Names in the scripts organisers type, on the real window on an X server:
// each name is typed into a name box, and every character of it is drawn
// with a glyph of an installed font, not with the empty box that stands in
// for a character that no font holds. Emoji are drawn in colour.
#include "ChartFixture.h"
#include "XTools.h"

#include <QApplication>
#include <QGlyphRun>
#include <QTextLayout>

namespace {

// A private-use character of the last plane, which no font gives a glyph.
QString unheld() {
    constexpr char32_t codePoint = 0x10FFFD;
    return QString::fromUcs4(&codePoint, 1);
}

// The font and glyph of every character of the text, as Qt lays it out in
// the font with its fallbacks; a glyph 0 is the font's empty box.
struct Glyph {
    QString family;
    quint32 index;
};

QList<Glyph> glyphs(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<Glyph> list;
    for (const QGlyphRun& run : layout.glyphRuns())
        for (quint32 index : run.glyphIndexes())
            list.append({run.rawFont().familyName(), index});
    return list;
}

// Pixels of a strong colour, as a colour emoji has and black text on a
// white box has not.
int colouredPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).hsvSaturation() > 120;
    return count;
}

} // namespace

class TestNames : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void unheldCharacterIsEmptyBox();
    void drawnWithGlyphs_data();
    void drawnWithGlyphs();

private:
    // The first name box as the screen shows it, holding the text typed.
    QImage showTyped(const QString& text);

    ChartFixture chart;
};

void TestNames::initTestCase() {
    chart.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart.window));
    QTRY_VERIFY(chart.window.frameGeometry().size() != chart.window.size());
}

QImage TestNames::showTyped(const QString& text) {
    TextBox* box = chart.name(16, 0);
    box->setFocus();
    ChartFixture::type(box, text);
    // Without the focus no text cursor blinks in the picture.
    box->clearFocus();
    box->repaint();
    return XTools::settledScreenshot(QRect(box->mapToGlobal(QPoint(0, 0)), box->size()));
}

// What the check below tells apart: the code point stands for a character
// no font holds, which is drawn as the empty box.
void TestNames::unheldCharacterIsEmptyBox() {
    const QList<Glyph> laidOut = glyphs(unheld(), chart.name(16, 0)->font());
    QCOMPARE(laidOut.size(), 1);
    QCOMPARE(laidOut.first().index, 0u);
}

void TestNames::drawnWithGlyphs_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("inColour");
    QTest::newRow("Latin with accents") << QStringLiteral("Zoë Ñúñez") << false;
    QTest::newRow("Greek and Cyrillic") << QStringLiteral("Άρης Москва") << false;
    QTest::newRow("Hebrew") << QStringLiteral("הפועל") << false;
    QTest::newRow("Arabic") << QStringLiteral("الصقور") << false;
    QTest::newRow("Chinese") << QStringLiteral("北京队") << false;
    QTest::newRow("Japanese") << QStringLiteral("さくら組") << false;
    QTest::newRow("Korean") << QStringLiteral("서울 팀") << false;
    QTest::newRow("emoji") << QStringLiteral("🏆🎯⚽") << true;
}

void TestNames::drawnWithGlyphs() {
    QFETCH(QString, name);
    QFETCH(bool, inColour);
    for (const Glyph& glyph : glyphs(name, chart.name(16, 0)->font()))
        QVERIFY2(glyph.index != 0, qPrintable("no font holds a character; tried " + glyph.family));

    // On the screen: the name is not what it shows with each character but
    // the blanks unheld, nor the empty box.
    QString unheldName;
    for (uint codePoint : name.toUcs4())
        unheldName += codePoint == ' ' ? QStringLiteral(" ") : unheld();
    const QImage unheldShown = showTyped(unheldName);
    const QImage empty = showTyped(QString());
    const QImage shown = showTyped(name);
    QVERIFY(!shown.isNull() && !unheldShown.isNull() && !empty.isNull());
    QVERIFY(shown != unheldShown);
    QVERIFY(shown != empty);
    if (inColour)
        QVERIFY2(colouredPixels(shown) >= 10,
                 qPrintable(QStringLiteral("%1 coloured pixels").arg(colouredPixels(shown))));
    else
        QCOMPARE(colouredPixels(shown), 0);
}

int main(int argc, char* argv[]) {
    XTools::useDisplay(qEnvironmentVariable("VORREL_TEST_SERVICES") + "/xserver/display");
    QApplication app(argc, argv);
    TestNames test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_names.moc"
