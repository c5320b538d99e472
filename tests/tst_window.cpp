#include "ChartFixture.h"

#include "app/ChartLayout.h"
#include "platform/Twips.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QScreen>
#include <QTimer>

namespace {

// Relative luminance and contrast ratio as the accessibility guidelines define them.
double luminance(const QColor& c) {
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The keyboard order: the boxes in the chart's (and its file's) order, then
// the buttons.
QStringList chartOrder() {
    QStringList names;
    for (const ChartLayout::BoxAt& at : ChartLayout::chartFileOrder)
        names << ChartLayout::objectName(at);
    for (const ChartLayout::Button& button : ChartLayout::buttons)
        names << button.objectName;
    return names;
}

} // namespace

class TestWindow : public QObject {
    Q_OBJECT
private slots:
    void frame();
    void centredOnScreen();
    void freshChart();
    void geometry_data();
    void geometry();
    void legendReadable();
    void connectorsVisible();
    void textFitsSmallestBox();
    void keyboardOrder();
    void accessibleNames();
    void buttonsPressThroughAccessibility();
    void closingEndsProgram();
};

void TestWindow::frame() {
    ChartFixture chart;
    QCOMPARE(chart.window.windowTitle(), QStringLiteral("Vorrel"));
    QCOMPARE(chart.window.size(), QSize(792, 573));
    QCOMPARE(chart.window.minimumSize(), chart.window.maximumSize());
    const Qt::WindowFlags flags = chart.window.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!chart.window.windowIcon().isNull());
    QCOMPARE(chart.window.windowIcon().availableSizes().value(0), QSize(32, 32));
}

void TestWindow::centredOnScreen() {
    ChartFixture chart;
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const QPoint expected(int(std::lround((screen.width() - 792) / 2.0)),
                          int(std::lround((screen.height() - 573) / 2.0)));
    QCOMPARE(chart.window.pos(), expected);
}

void TestWindow::freshChart() {
    ChartFixture chart;
    const QList<TextBox*> boxes = chart.window.findChildren<TextBox*>();
    QCOMPARE(boxes.size(), 61);
    int names = 0, scores = 0;
    for (TextBox* box : boxes) {
        QVERIFY(box->text().isEmpty());
        QVERIFY(!box->isReadOnly());
        if (box->objectName().startsWith("txtVorrel")) {
            ++names;
            QCOMPARE(box->backColor(), 0x00FFFFFFu);
        } else if (box->objectName().startsWith("txtScore")) {
            ++scores;
            QCOMPARE(box->backColor(), ChartLayout::scoreBack);
        }
    }
    QCOMPARE(names, 30);
    QCOMPARE(scores, 30);
    QCOMPARE(chart.winner()->backColor(), ChartLayout::winnerBack);
    for (int round : {16, 8, 4, 2})
        for (int match = 0; match < round / 2; ++match)
            QVERIFY(chart.caption(round, match)->text().isEmpty());
    for (const ChartLayout::Button& button : ChartLayout::buttons)
        QVERIFY(chart.button(button.objectName)->isEnabled());
}

// A sample of the layout in logical pixels, 15 twips to a pixel.
void TestWindow::geometry_data() {
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("first name") << "txtVorrel16Name_0" << QRect(4, 4, 107, 13);
    QTest::newRow("first score") << "txtScore16_0" << QRect(4, 17, 107, 13);
    QTest::newRow("last score of 16") << "txtScore16_15" << QRect(4, 550, 107, 13);
    QTest::newRow("round of 4, shifted slot") << "txtVorrel4Name_0" << QRect(290, 58, 107, 15);
    QTest::newRow("round of 4, slot 1") << "txtVorrel4Name_1" << QRect(292, 198, 107, 15);
    QTest::newRow("final score 1") << "txtScore2_1" << QRect(432, 422, 107, 15);
    QTest::newRow("winner") << "txtWinner" << QRect(578, 276, 107, 23);
    QTest::newRow("caption") << "lblMatch16_1" << QRect(3, 100, 108, 15);
    QTest::newRow("final caption") << "lblMatch2" << QRect(434, 280, 108, 15);
    QTest::newRow("legend") << "Label1_2" << QRect(632, 43, 113, 13);
    QTest::newRow("update") << "cmdUpdate" << QRect(510, 530, 67, 21);
    QTest::newRow("container") << "Picture1" << QRect(0, 0, 789, 571);
}

void TestWindow::geometry() {
    QFETCH(QString, objectName);
    QFETCH(QRect, expected);
    ChartFixture chart;
    QCOMPARE(chart.control<QWidget>(objectName)->geometry(), expected);
}

void TestWindow::legendReadable() {
    ChartFixture chart;
    const QColor background = chart.control<QWidget>("Picture1")->palette().color(QPalette::Window);
    for (int i = 0; i < 3; ++i) {
        QLabel* label = chart.control<QLabel>(QStringLiteral("Label1_%1").arg(i));
        QCOMPARE(label->text(), QLatin1String(ChartLayout::legend[i].caption));
        QVERIFY(!label->autoFillBackground());
        const QColor text = label->palette().color(QPalette::WindowText);
        QCOMPARE(Colour::fromQColor(text), ChartLayout::legend[i].textColour);
        QVERIFY2(contrast(text, background) >= 4.5, qPrintable(label->text()));
    }
    QLabel* caption = chart.caption(16, 0);
    QVERIFY(contrast(caption->palette().color(QPalette::WindowText), background) >= 4.5);
}

// The middle of every connector's vertical bar shows the line colour on the
// rendered window.
void TestWindow::connectorsVisible() {
    ChartFixture chart;
    const QImage image = chart.window.grab().toImage();
    const QColor background = chart.control<QWidget>("Picture1")->palette().color(QPalette::Window);
    for (const ChartLayout::Connector& connector : ChartLayout::connectors) {
        for (const ChartLayout::Line& line : connector) {
            const QPoint middle(int(Twips::toPixels((line.from.x + line.to.x) / 2.0)),
                                int(Twips::toPixels((line.from.y + line.to.y) / 2.0)));
            const QColor seen = image.pixelColor(middle);
            QVERIFY2(contrast(seen, background) >= 3.0,
                     qPrintable(QStringLiteral("line at %1,%2").arg(middle.x()).arg(middle.y())));
        }
    }
}

// The line of text fits the smallest box, and what is typed is drawn inside it.
void TestWindow::textFitsSmallestBox() {
    ChartFixture chart;
    TextBox* box = chart.name(16, 0);
    QCOMPARE(box->height(), 13);
    QVERIFY(box->fontMetrics().height() <= box->height());
    ChartFixture::type(box, QStringLiteral("Mg"));
    const QImage image = box->grab().toImage();
    const QColor base = box->palette().color(QPalette::Base);
    int top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != base && image.pixelColor(x, y).lightness() < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    QVERIFY2(top > 0 && bottom < image.height() - 1,
             qPrintable(QStringLiteral("ink rows %1..%2").arg(top).arg(bottom)));
}

void TestWindow::keyboardOrder() {
    ChartFixture chart;
    QStringList seen;
    QWidget* w = chart.name(16, 0);
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            seen << w->objectName();
        w = w->nextInFocusChain();
    } while (w != chart.name(16, 0));
    QCOMPARE(seen, chartOrder());
}

void TestWindow::accessibleNames() {
    ChartFixture chart;
    QCOMPARE(chart.name(8, 2)->accessibleName(), QStringLiteral("Round of 8, slot 3, name"));
    QCOMPARE(chart.score(2, 1)->accessibleName(), QStringLiteral("Final, slot 2, score"));
    QCOMPARE(chart.winner()->accessibleName(), QStringLiteral("Winner"));
    QCOMPARE(chart.caption(16, 0)->accessibleDescription(),
             QStringLiteral("Game of round of 16, match 1"));
    QCOMPARE(chart.caption(2, 0)->accessibleDescription(), QStringLiteral("Game of the final"));
    QSet<QString> names;
    for (TextBox* box : chart.window.findChildren<TextBox*>())
        names.insert(box->accessibleName());
    QCOMPARE(names.size(), 61);
}

void TestWindow::buttonsPressThroughAccessibility() {
    ChartFixture chart;
    QAccessibleInterface* update = QAccessible::queryAccessibleInterface(chart.button("cmdUpdate"));
    QVERIFY(update);
    QCOMPARE(update->text(QAccessible::Name), QStringLiteral("Update"));
    QAccessibleActionInterface* actions = update->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(!chart.button("cmdRandPlayers")->isEnabled());
    QVERIFY(chart.name(16, 0)->isReadOnly());
}

void TestWindow::closingEndsProgram() {
    ChartFixture chart;
    chart.window.show();
    QTimer::singleShot(0, &chart.window, [&] { chart.window.close(); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    QCOMPARE(QApplication::exec(), 0);
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
