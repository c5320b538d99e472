// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartFixture.h"
#include "Contrast.h"
#include "DialogDriver.h"

#include "app/ChartLayout.h"
#include "platform/Twips.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>

namespace {

// The keyboard order: the boxes in the chart's (and its file's) order, then
// the buttons.
QStringList chartOrder() {
    QStringList names = ChartFixture::fileOrder();
    for (const ChartLayout::Button& button : ChartLayout::buttons)
        names << button.objectName;
    return names;
}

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
        QVERIFY2(Contrast::ratio(text, background) >= 4.5, qPrintable(label->text()));
    }
    QLabel* caption = chart.caption(16, 0);
    QVERIFY(Contrast::ratio(caption->palette().color(QPalette::WindowText), background) >= 4.5);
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
            QVERIFY2(Contrast::ratio(seen, background) >= 3.0,
                     qPrintable(QStringLiteral("line at %1,%2").arg(middle.x()).arg(middle.y())));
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
    const QString markup =
        QStringLiteral("<b>Maximiliana</b> Wolfeschlegelsteinhausen<br>Bergerdorff");
    written->setText(markup);
    QCOMPARE(shownTip(written), markup);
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
    for (const ChartLayout::Button& button : ChartLayout::buttons)
        QCOMPARE(chart.button(button.objectName)->text(), QLatin1String(button.caption));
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
// and a click that changes nothing says so.
void TestWindow::updateTellsWhatIsNew() {
    ChartFixture chart;
    chart.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart.window));
    const QStringList names{"Ann", "Bob", "Cid", "Dee"};
    for (int slot = 0; slot < names.size(); ++slot)
        ChartFixture::type(chart.name(16, slot), names[slot]);
    const struct {
        int slot;
        const char* score;
        const char* sentence;
    } steps[] = {
        {0, "3", nullptr},
        {1, "1", nullptr},
        {2, "2", nullptr},
        {3, "2", "Update: Round of 16: 2 of 8 settled; Ann won match 1, match 2 tied."},
        {-1, nullptr, "Update: Round of 16: 2 of 8 settled. Nothing new."},
        {1, "5", "Update: Round of 16: 2 of 8 settled; Bob won match 1."},
        {2, "7", "Update: Round of 16: 2 of 8 settled; Cid won match 2."},
    };
    for (const auto& step : steps) {
        if (step.slot >= 0) {
            chart.score(16, step.slot)->clear();
            ChartFixture::type(chart.score(16, step.slot), step.score);
        }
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

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
