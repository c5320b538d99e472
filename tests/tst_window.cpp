// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartFixture.h"
#include "Contrast.h"
#include "DialogDriver.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <span>

namespace {

// The six buttons, in the order an organiser uses them: the draw, the games,
// the judging, then the file and the printer. The keyboard reaches them in
// this order too.
const struct {
    const char* name;
    const char* caption;
} buttons[] = {
    {"cmdRandPlayers", "Randomize Players"},
    {"cmdRandMatches", "Randomize Games"},
    {"cmdUpdate", "Update"},
    {"cmdSave", "Save"},
    {"cmdLoad", "Load"},
    {"cmdPrint", "Print"},
};

// The keyboard order: the boxes in the chart's (and its file's) order, then
// the buttons.
QStringList chartOrder() {
    return ChartFixture::fileOrder() << "cmdRandPlayers"
                                     << "cmdRandMatches"
                                     << "cmdUpdate"
                                     << "cmdSave"
                                     << "cmdLoad"
                                     << "cmdPrint";
}

// A rectangle in twips as it stands on the screen: 15 twips to a logical
// pixel (1440 twips an inch at 96 dots an inch), each edge at its nearest
// pixel, so that boxes that meet in twips meet on the screen.
QRect onScreen(int left, int top, int width, int height) {
    const auto pixel = [](int twips) { return int(std::lround(twips / 15.0)); };
    return QRect(QPoint(pixel(left), pixel(top)),
                 QPoint(pixel(left + width) - 1, pixel(top + height) - 1));
}

// One match of a round as the chart's drawing places it, in twips: the tops
// of the first slot's name and score boxes, the caption's corner, the tops
// of the second slot's boxes.
struct MatchPlaces {
    int name0, score0, captionLeft, captionTop, name1, score1;
};
const MatchPlaces round16Places[] = {
    {60, 255, 60, 450, 675, 870},       {1110, 1305, 45, 1500, 1710, 1905},
    {2145, 2340, 60, 2550, 2760, 2955}, {3195, 3390, 60, 3600, 3810, 4005},
    {4245, 4440, 45, 4650, 4875, 5070}, {5310, 5490, 60, 5700, 5940, 6135},
    {6375, 6555, 60, 6765, 7005, 7200}, {7440, 7605, 45, 7815, 8055, 8250},
};
const MatchPlaces round8Places[] = {
    {360, 570, 2205, 975, 1410, 1620},
    {2460, 2670, 2220, 3090, 3480, 3690},
    {4530, 4740, 2220, 5175, 5610, 5820},
    {6660, 6870, 2220, 7290, 7710, 7920},
};
const MatchPlaces round4Places[] = {
    {870, 1080, 4395, 1995, 2970, 3180},
    {5070, 5280, 4410, 6240, 7170, 7380},
};
const MatchPlaces finalPlaces[] = {{1920, 2130, 6510, 4200, 6120, 6330}};

// A round's column: its size, the left edge of its boxes (and of its first
// slot, which in the round of 4 stands apart), its boxes' height and its matches.
const struct {
    int round, left, firstLeft, height;
    std::span<const MatchPlaces> matches;
} columns[] = {
    {16, 60, 60, 200, round16Places},
    {8, 2220, 2220, 225, round8Places},
    {4, 4380, 4350, 225, round4Places},
    {2, 6480, 6480, 225, finalPlaces},
};

// The connector lines, in twips: for each match the upper stub, the bar, the
// lower stub and the stub towards the next round (x1, y1, x2, y2).
const int connectorLines[15][4][4] = {
    {{1770, 300, 1950, 300},
     {1950, 300, 1950, 855},
     {1770, 840, 1950, 840},
     {1950, 570, 2130, 570}},
    {{1770, 1350, 1950, 1350},
     {1950, 1350, 1950, 1905},
     {1770, 1890, 1950, 1890},
     {1950, 1620, 2130, 1620}},
    {{1770, 2400, 1950, 2400},
     {1950, 2400, 1950, 2955},
     {1770, 2940, 1950, 2940},
     {1950, 2670, 2130, 2670}},
    {{1770, 3420, 1950, 3420},
     {1950, 3420, 1950, 3975},
     {1770, 3960, 1950, 3960},
     {1950, 3690, 2130, 3690}},
    {{1770, 4500, 1950, 4500},
     {1950, 4500, 1950, 5055},
     {1770, 5040, 1950, 5040},
     {1950, 4770, 2130, 4770}},
    {{1770, 5550, 1950, 5550},
     {1950, 5550, 1950, 6105},
     {1770, 6090, 1950, 6090},
     {1950, 5820, 2130, 5820}},
    {{1770, 6630, 1950, 6630},
     {1950, 6630, 1950, 7185},
     {1770, 7170, 1950, 7170},
     {1950, 6900, 2130, 6900}},
    {{1770, 7650, 1950, 7650},
     {1950, 7650, 1950, 8205},
     {1800, 8190, 1980, 8190},
     {1950, 7920, 2130, 7920}},
    {{3930, 570, 4110, 570},
     {4110, 570, 4110, 1650},
     {3930, 1635, 4110, 1635},
     {4110, 1080, 4290, 1080}},
    {{3930, 2640, 4110, 2640},
     {4110, 2640, 4110, 3720},
     {3930, 3705, 4110, 3705},
     {4110, 3150, 4290, 3150}},
    {{3930, 4770, 4110, 4770},
     {4110, 4770, 4110, 5850},
     {3930, 5835, 4110, 5835},
     {4110, 5280, 4290, 5280}},
    {{3930, 6870, 4110, 6870},
     {4110, 6870, 4110, 7950},
     {3930, 7935, 4110, 7935},
     {4110, 7380, 4290, 7380}},
    {{6060, 1080, 6240, 1080},
     {6240, 1080, 6240, 3200},
     {6060, 3180, 6240, 3180},
     {6240, 2130, 6420, 2130}},
    {{6060, 5280, 6240, 5280},
     {6240, 5280, 6240, 7400},
     {6060, 7380, 6240, 7380},
     {6240, 6330, 6420, 6330}},
    {{8190, 2130, 8370, 2130},
     {8370, 2130, 8370, 6310},
     {8190, 6300, 8370, 6300},
     {8370, 4290, 8550, 4290}},
};

// What a screen reader is told: the window's notification, as assistive
// technologies see it, holds the last command's sentence and takes no room.
QString told(frmVorrel& window) {
    auto* notification = window.findChild<QWidget*>("announcement");
    QAccessibleInterface* object =
        notification ? QAccessible::queryAccessibleInterface(notification) : nullptr;
    if (!object || object->role() != QAccessible::Notification || !notification->isVisible() ||
        !notification->rect().isEmpty())
        return QStringLiteral("<no notification>");
    return object->text(QAccessible::Name);
}

} // namespace

class TestWindow : public QObject {
    Q_OBJECT
private slots:
    void commandsAreAnnounced();
    void updateTellsWhatIsNew();
    void sentenceIsTheClicks();
    void loadTellsWhetherChartChanged_data();
    void loadTellsWhetherChartChanged();
    void frame();
    void centredOnScreen();
    void freshChart();
    void geometry_data();
    void geometry();
    void legendReadable();
    void connectorsVisible();
    void namesShowWhole_data();
    void namesShowWhole();
    void longNameShowsStart();
    void shortcuts_data();
    void shortcuts();
    void quitShortcutClosesWindow();
    void keyboardOrder();
    void accessibleNames();
    void exposedAsFrame();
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
    // The desktop's icon, pixel for pixel (premultiplied: the colour of a
    // transparent pixel is no part of the picture).
    const QImage desktop(QFINDTESTDATA("../resources/desktop/org.vorrel.Vorrel.png"));
    QCOMPARE(desktop.size(), QSize(32, 32));
    const auto pixels = [](const QImage& image) {
        const QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const auto* first = reinterpret_cast<const QRgb*>(premultiplied.constBits());
        return QList<QRgb>(first, first + premultiplied.width() * premultiplied.height());
    };
    QCOMPARE(pixels(chart.window.windowIcon().pixmap(32, 32).toImage()), pixels(desktop));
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
            QCOMPARE(box->backColor(), 0x00C0FFFFu);
        }
    }
    QCOMPARE(names, 30);
    QCOMPARE(scores, 30);
    QCOMPARE(chart.winner()->backColor(), 0x00C0FFC0u);
    for (int round : {16, 8, 4, 2})
        for (int match = 0; match < round / 2; ++match)
            QVERIFY(chart.caption(round, match)->text().isEmpty());
    QCOMPARE(chart.window.findChildren<QPushButton*>().size(), 6);
    for (const auto& button : buttons)
        QVERIFY(chart.button(button.name)->isEnabled());
}

// Each control where the chart's drawing puts it: a sample of the layout
// written in logical pixels, 15 twips to a pixel, and every control of the
// chart in twips, each named after its control.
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
    const auto add = [](const QString& name, int left, int top, int width, int height) {
        QTest::newRow(qPrintable(name)) << name << onScreen(left, top, width, height);
    };
    for (const auto& column : columns) {
        int match = 0;
        for (const MatchPlaces& at : column.matches) {
            const int first = 2 * match, second = first + 1;
            const int left0 = first == 0 ? column.firstLeft : column.left;
            const QString n = QString::number(column.round);
            add(QStringLiteral("txtVorrel%1Name_%2").arg(n).arg(first), left0, at.name0, 1600,
                column.height);
            add(QStringLiteral("txtScore%1_%2").arg(n).arg(first), left0, at.score0, 1605,
                column.height);
            add(QStringLiteral("txtVorrel%1Name_%2").arg(n).arg(second), column.left, at.name1,
                1600, column.height);
            add(QStringLiteral("txtScore%1_%2").arg(n).arg(second), column.left, at.score1, 1605,
                column.height);
            add(column.round == 2 ? QStringLiteral("lblMatch2")
                                  : QStringLiteral("lblMatch%1_%2").arg(n).arg(match),
                at.captionLeft, at.captionTop, 1620, 225);
            ++match;
        }
    }
    add("txtWinner", 8670, 4140, 1600, 345);
    add("Label1_0", 9165, 135, 1695, 195);
    add("Label1_1", 9330, 390, 1695, 195);
    add("Label1_2", 9480, 645, 1695, 195);
    add("cmdUpdate", 7650, 7950, 1005, 315);
    add("cmdRandPlayers", 8760, 7530, 1665, 315);
    add("cmdRandMatches", 8760, 7950, 1665, 315);
    add("cmdSave", 10530, 7110, 1005, 315);
    add("cmdLoad", 10530, 7530, 1005, 315);
    add("cmdPrint", 10530, 7950, 1005, 315);
    add("Picture1", 0, 0, 11835, 8565);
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
    const struct {
        const char* caption;
        QColor colour;
    } legend[] = {
        {"Player in White", QColor(0xFF, 0xFF, 0xFF)},
        {"Score in Yellow", QColor(0xFF, 0xFF, 0xC0)},
        {"Winner in Green", QColor(0xC0, 0xFF, 0xC0)},
    };
    for (int i = 0; i < 3; ++i) {
        QLabel* label = chart.control<QLabel>(QStringLiteral("Label1_%1").arg(i));
        QCOMPARE(label->text(), QLatin1String(legend[i].caption));
        QVERIFY(!label->autoFillBackground());
        const QColor text = label->palette().color(QPalette::WindowText);
        QCOMPARE(text, legend[i].colour);
        QVERIFY2(Contrast::ratio(text, background) >= 4.5, qPrintable(label->text()));
    }
    QLabel* caption = chart.caption(16, 0);
    QVERIFY(Contrast::ratio(caption->palette().color(QPalette::WindowText), background) >= 4.5);
}

// Every connector line shows the line colour on the rendered window at a
// quarter, half and three quarters of its length.
void TestWindow::connectorsVisible() {
    ChartFixture chart;
    const QImage image = chart.window.grab().toImage();
    const QColor background = chart.control<QWidget>("Picture1")->palette().color(QPalette::Window);
    for (const auto& connector : connectorLines) {
        for (const auto& line : connector) {
            for (double along : {0.25, 0.5, 0.75}) {
                const QPoint at(int((line[0] + along * (line[2] - line[0])) / 15),
                                int((line[1] + along * (line[3] - line[1])) / 15));
                const QColor seen = image.pixelColor(at);
                QVERIFY2(Contrast::ratio(seen, background) >= 3.0,
                         qPrintable(QStringLiteral("line at %1,%2").arg(at.x()).arg(at.y())));
            }
        }
    }
}

// The line of text fits the smallest box, and what is typed is drawn inside it.
// Names with accents stacked over a letter and with descenders show whole in
// every name box of the chart, and scores in every score box, the tightest
// slots (where the score box below overlaps the name box) included: each row
// of a box that holds ink is, in the rendered window, as the box draws alone,
// and the font's ink fits the box.
void TestWindow::namesShowWhole_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("stacked accents") << QStringLiteral("Nguyễn Thị Ánh");
    QTest::newRow("descenders") << QStringLiteral("Gjøl gypsy");
    QTest::newRow("both") << QStringLiteral("Nguyễn Gjøl");
}

void TestWindow::namesShowWhole() {
    QFETCH(QString, name);
    ChartFixture chart;
    const QList<TextBox*> boxes = chart.fileBoxes();
    for (TextBox* box : boxes)
        box->setText(box->objectName().startsWith("txtScore") ? QStringLiteral("10.5") : name);
    const QImage window = chart.window.grab().toImage();
    for (TextBox* box : boxes) {
        const QPoint at = box->mapTo(&chart.window, QPoint(0, 0));
        const QImage alone = box->grab().toImage().convertToFormat(window.format());
        const QRgb base = box->palette().color(QPalette::Base).rgb();
        for (int y = 0; y < alone.height(); ++y) {
            bool ink = false;
            for (int x = 0; x < alone.width(); ++x)
                ink = ink || alone.pixel(x, y) != base;
            if (!ink)
                continue;
            for (int x = 0; x < alone.width(); ++x)
                if (window.pixel(at.x() + x, at.y() + y) != alone.pixel(x, y))
                    QFAIL(qPrintable(
                        QStringLiteral("%1 is covered in row %2").arg(box->objectName()).arg(y)));
        }
        const QRect ink = box->fontMetrics().tightBoundingRect(box->text());
        QVERIFY2(ink.height() <= box->height(), qPrintable(box->objectName()));
    }
}

// The text a tooltip shows: its markup read, as the tooltip reads it.
QString shownTip(const QWidget* widget) {
    QTextDocument shown;
    if (Qt::mightBeRichText(widget->toolTip()))
        shown.setHtml(widget->toolTip());
    else
        shown.setPlainText(widget->toolTip());
    return shown.toPlainText();
}

// A name wider than its box shows from its start once the program writes it
// or the focus leaves the box, and tells itself whole as a tooltip, as it is
// spelled, also where it looks like markup.
void TestWindow::longNameShowsStart() {
    ChartFixture chart;
    chart.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&chart.window));
    const QString name = QStringLiteral("Maximiliana Wolfeschlegelsteinhausen-Bergerdorff");
    TextBox* box = chart.name(16, 0);
    QVERIFY(box->fontMetrics().horizontalAdvance(name) > box->width());
    box->setFocus();
    QTest::keyClicks(box, name);
    QCOMPARE(box->cursorPosition(), name.size());
    chart.score(16, 0)->setFocus();
    QCOMPARE(box->cursorPosition(), 0);
    QCOMPARE(shownTip(box), name);

    TextBox* written = chart.name(16, 1);
    written->setText(name);
    QCOMPARE(written->cursorPosition(), 0);
    QCOMPARE(shownTip(written), name);
    for (const QString& markup :
         {QStringLiteral("<b>Maximiliana</b> Wolfeschlegelsteinhausen<br>Bergerdorff"),
          QStringLiteral("Maximiliana Wolfeschlegelsteinhausen &amp; Bergerdorff")}) {
        written->setText(markup);
        QCOMPARE(shownTip(written), markup);
    }
    written->setText(QStringLiteral("Ann"));
    QCOMPARE(written->toolTip(), QString());
}

// The standard keys press their buttons wherever the focus is; the captions
// stay as they are.
void TestWindow::shortcuts_data() {
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("dialog");
    const struct {
        const char* name;
        QKeySequence key;
        const char* dialog;
    } keys[] = {
        {"Ctrl+S", QKeySequence(Qt::CTRL | Qt::Key_S), "QFileDialog"},
        {"Ctrl+O", QKeySequence(Qt::CTRL | Qt::Key_O), "QFileDialog"},
        {"Ctrl+P", QKeySequence(Qt::CTRL | Qt::Key_P), "QPrintDialog"},
    };
    for (const auto& key : keys)
        for (const char* focus : {"txtVorrel16Name_3", "txtScore8_1", "txtWinner", "cmdUpdate"})
            QTest::addRow("%s in %s", key.name, focus) << key.key << focus << key.dialog;
}

void TestWindow::shortcuts() {
    QFETCH(QKeySequence, key);
    QFETCH(QString, focus);
    QFETCH(QString, dialog);
    ChartFixture chart;
    chart.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&chart.window));
    QWidget* focused = chart.control<QWidget>(focus);
    focused->setFocus();
    // The dialog that opens is named and closed; none leaves the name empty.
    QString seen;
    DialogDriver driver;
    driver.then([&seen](QDialog* opened) {
        seen = QString::fromLatin1(opened->metaObject()->className());
        opened->reject();
    });
    QTest::keySequence(focused, key);
    QCOMPARE(seen, dialog);
    for (const auto& button : buttons)
        QCOMPARE(chart.button(button.name)->text(), QLatin1String(button.caption));
}

void TestWindow::quitShortcutClosesWindow() {
    ChartFixture chart;
    chart.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&chart.window));
    chart.name(16, 0)->setFocus();
    QTimer::singleShot(
        0, [&] { QTest::keySequence(chart.name(16, 0), QKeySequence(Qt::CTRL | Qt::Key_Q)); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!chart.window.isVisible());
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

// A screen reader finds the chart as the program's main window.
void TestWindow::exposedAsFrame() {
    ChartFixture chart;
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&chart.window);
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Vorrel"));
    QAccessibleInterface* canvas =
        QAccessible::queryAccessibleInterface(chart.control<QWidget>("Picture1"));
    QVERIFY(canvas && canvas->role() != QAccessible::Window);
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

// What a screen reader is told after each command: the window's notification,
// as assistive technologies see it, holds the command's sentence, takes no
// room and leaves the focus where it was. Return presses the focused button,
// as Space does.
void TestWindow::commandsAreAnnounced() {
    ChartFixture chart;
    chart.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&chart.window));
    ChartFixture::type(chart.name(16, 0), "Ann");
    ChartFixture::type(chart.score(16, 0), "3");
    ChartFixture::type(chart.name(16, 1), "Bob");
    ChartFixture::type(chart.score(16, 1), "1");
    QPushButton* update = chart.button("cmdUpdate");
    update->setFocus();
    const struct {
        Qt::Key key;
        const char* sentence;
    } presses[] = {
        {Qt::Key_Space, "Update: Round of 16: 1 of 8 settled; Ann won match 1."},
        {Qt::Key_Return, "Update: Round of 16: 1 of 8 settled. Nothing new."},
    };
    for (const auto& [key, sentence] : presses) {
        QTest::keyClick(update, key);
        QCOMPARE(told(chart.window), QLatin1String(sentence));
        QCOMPARE(QApplication::focusWidget(), update);
    }
    QVERIFY(chart.name(16, 0)->isReadOnly());
}

// Each "Update" tells the matches it settled anew, a tie as well as a win,
// and a click that changes nothing says so. A winner written again over what
// the organiser typed in its place is new too, and a tied final names no
// champion, whatever the winner box still holds.
void TestWindow::updateTellsWhatIsNew() {
    ChartFixture chart;
    chart.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart.window));
    const QStringList names{"Ann", "Bob", "Cid", "Dee"};
    for (int slot = 0; slot < names.size(); ++slot)
        ChartFixture::type(chart.name(16, slot), names[slot]);
    ChartFixture::type(chart.name(2, 0), "Eve");
    ChartFixture::type(chart.name(2, 1), "Fay");
    const struct {
        TextBox* box;
        const char* text;
        const char* sentence;
    } steps[] = {
        {chart.score(16, 0), "3", nullptr},
        {chart.score(16, 1), "1", nullptr},
        {chart.score(16, 2), "2", nullptr},
        {chart.score(16, 3), "2",
         "Update: Round of 16: 2 of 8 settled; Ann won match 1, match 2 tied."},
        {nullptr, nullptr, "Update: Round of 16: 2 of 8 settled. Nothing new."},
        {chart.score(16, 1), "5", "Update: Round of 16: 2 of 8 settled; Bob won match 1."},
        {chart.score(16, 2), "7", "Update: Round of 16: 2 of 8 settled; Cid won match 2."},
        {chart.score(2, 0), "4", nullptr},
        {chart.score(2, 1), "1",
         "Update: Round of 16: 2 of 8 settled. Final: 1 of 1 settled; Eve won match 1. "
         "Champion: Eve."},
        {chart.winner(), "Zed",
         "Update: Round of 16: 2 of 8 settled. Final: 1 of 1 settled; Eve won match 1. "
         "Champion: Eve."},
        {chart.score(2, 1), "4",
         "Update: Round of 16: 2 of 8 settled. Final: 1 of 1 settled; match 1 tied."},
    };
    for (const auto& step : steps) {
        if (step.box)
            ChartFixture::type(step.box, step.text);
        if (!step.sentence)
            continue;
        chart.click("cmdUpdate");
        QCOMPARE(told(chart.window), QLatin1String(step.sentence));
    }
}

// The sentence tells what the click did, also when it is asked for after the
// chart has changed since.
void TestWindow::sentenceIsTheClicks() {
    ChartFixture chart;
    chart.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart.window));
    ChartFixture::type(chart.name(2, 0), "Ann");
    ChartFixture::type(chart.score(2, 0), "3");
    ChartFixture::type(chart.name(2, 1), "Bob");
    ChartFixture::type(chart.score(2, 1), "1");
    chart.click("cmdUpdate");
    chart.winner()->clear();
    ChartFixture::type(chart.winner(), "Zed");
    ChartFixture::type(chart.score(2, 1), "5");
    QCOMPARE(told(chart.window),
             QLatin1String("Update: Final: 1 of 1 settled; Ann won match 1. Champion: Ann."));
}

// Load says whether the chart it read differs from the one shown, whichever
// of the 61 lines differs.
void TestWindow::loadTellsWhetherChartChanged_data() {
    QTest::addColumn<int>("changedLine");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("the same chart") << -1 << "Loaded chart.vorrel; the chart is as it was.";
    QTest::newRow("the first name") << 0 << "Loaded chart.vorrel.";
    QTest::newRow("a score of the round of 8") << 33 << "Loaded chart.vorrel.";
    QTest::newRow("the winner") << 60 << "Loaded chart.vorrel.";
}

void TestWindow::loadTellsWhetherChartChanged() {
    QFETCH(int, changedLine);
    QFETCH(QString, sentence);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ChartFixture chart;
    chart.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&chart.window));
    const QList<TextBox*> boxes = chart.fileBoxes();
    QByteArray bytes;
    for (int line = 0; line < boxes.size(); ++line) {
        boxes[line]->setText(QStringLiteral("Kept %1").arg(line));
        bytes += line == changedLine ? QByteArray("Changed") : "Kept " + QByteArray::number(line);
        bytes += "\r\n";
    }
    QFile file(dir.filePath("chart.vorrel"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    DialogDriver driver;
    driver.typePath(dir.filePath("chart.vorrel"));
    chart.click("cmdLoad");
    QVERIFY(driver.done());
    QCOMPARE(told(chart.window), sentence);
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
