// SPDX-License-Identifier: GPL-3.0-or-later
// The window under the window managers people run, each as its desktop starts
// it, and the window opened as the program opens it: the first frame shows
// the whole chart, the frame opens centred on the screen and stays there, the
// window is kept out of the taskbar, and the title bar offers closing but no
// minimising, maximising or resizing, where the window manager honours what
// the window asks. Everything is read from outside the program, with the X
// tools, once the window manager has taken the window in.
//
// It runs on one of the X servers of tests/services/xserver, named by
// VORREL_TEST_XSERVER.
#include "ChartFixture.h"
#include "DialogDriver.h"
#include "SwayTree.h"
#include "XTools.h"

#include "platform/printing/Printers.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>

using XTools::serverKind;
using XTools::services;
using XTools::xprop;

namespace {

// What tells the window's frame: _NET_FRAME_EXTENTS on the window, or the
// compositor's own tree of windows (sway sets no frame extents).
enum class Told { Extents, SwayTree };
// What opens centred on the screen: the frame, title bar included, or the
// client area (sway centres the window itself and puts its title bar above).
enum class Centres { Frame, ClientArea };
// What the window manager tells it offers in _NET_WM_ALLOWED_ACTIONS: moving
// and closing, minimising too, minimising and maximising too, or nothing at
// all (sway's title bar holds the title alone; awesome, Enlightenment and i3
// tell no allowed actions).
enum class Offers { Close, MinimiseAndClose, Everything, Nothing };

// Each desktop as it was seen to treat the window, one row a kind of test
// server. openbox offers minimising whatever the window asks, since it leaves
// every button to its own settings ("don't let mwm hints kill any buttons",
// its source says), and KWin lets the user minimise every normal window and
// dialog; fvwm3 offers every action but resizing, and maximised the window
// keeps its size. KWin on XWayland now and then places the frame by its
// corner although the window asks for it to be placed by its centre; the
// window asks once more when it is framed, and the frame moves once.
// Enlightenment tells no frame before it has drawn one, and keeps the client
// area where the window asked for it whatever the gravity: the frame opens a
// half title bar too high, and moves once, when the window asks again. sway tiles windows,
// but floats one of a fixed size, and keeps none of the window's states but
// those it knows (focused, full screen, maximised, hidden, modal); awesome
// has no pager, and drops the state that keeps a window out of one.
// Enlightenment and fluxbox maximise a window of a fixed size all the same,
// to the whole screen but their panel; the chart then keeps its size in the
// top-left corner of the grown window.
struct Desktop {
    const char* kind;
    Told told;
    Centres centres;
    bool movesOnce;
    bool skipsTaskbar;
    bool skipsPager;
    Offers offers;
    bool tiles;
    bool growsWhenMaximised;
};
const Desktop desktops[] = {
    {"plain", Told::Extents, Centres::Frame, false, true, true, Offers::MinimiseAndClose, false,
     false},
    {"mutter", Told::Extents, Centres::Frame, false, true, true, Offers::Close, false, false},
    {"kwin", Told::Extents, Centres::Frame, false, true, true, Offers::MinimiseAndClose, false,
     false},
    {"kwin-nocomposite", Told::Extents, Centres::Frame, false, true, true, Offers::MinimiseAndClose,
     false, false},
    {"marco", Told::Extents, Centres::Frame, false, true, true, Offers::Close, false, false},
    {"metacity", Told::Extents, Centres::Frame, false, true, true, Offers::Close, false, false},
    {"icewm", Told::Extents, Centres::Frame, false, true, true, Offers::Close, false, false},
    {"fluxbox", Told::Extents, Centres::Frame, false, true, true, Offers::Close, false, true},
    {"xfwm4", Told::Extents, Centres::Frame, false, true, true, Offers::Close, false, false},
    {"xfwm4-nocomposite", Told::Extents, Centres::Frame, false, true, true, Offers::Close, false,
     false},
    {"muffin", Told::Extents, Centres::Frame, false, true, true, Offers::Close, false, false},
    {"compiz", Told::Extents, Centres::Frame, false, true, true, Offers::Close, false, false},
    {"enlightenment", Told::Extents, Centres::Frame, true, true, true, Offers::Nothing, false,
     true},
    // i3 tells no frame extents: the frame is the window it puts round the
    // client area. It floats the window, whose size is fixed, with the
    // frame's corner where the client area was asked for: moved once.
    {"i3", Told::Extents, Centres::Frame, true, true, true, Offers::Nothing, false, false},
    {"awesome", Told::Extents, Centres::Frame, false, true, false, Offers::Nothing, false, false},
    {"fvwm3", Told::Extents, Centres::Frame, false, true, true, Offers::Everything, false, false},
    {"jwm", Told::Extents, Centres::Frame, false, true, true, Offers::Close, false, false},
    {"mutter-wayland", Told::Extents, Centres::Frame, false, true, true, Offers::Close, false,
     false},
    {"kwin-wayland", Told::Extents, Centres::Frame, true, true, true, Offers::MinimiseAndClose,
     false, false},
    {"sway-wayland", Told::SwayTree, Centres::ClientArea, false, false, false, Offers::Nothing,
     true, false},
};

const Desktop& desktop() {
    static const Desktop* const found = [] {
        for (const Desktop& row : desktops)
            if (serverKind() == QLatin1String(row.kind))
                return &row;
        qFatal("no expectations for the window manager %s", qPrintable(serverKind()));
    }();
    return *found;
}

QJsonObject swayNode(const QWidget& window) {
    return SwayTree::node(services() + "/sway.sock", window.winId());
}

// The window's frame on the screen, as the window manager tells it; empty
// until it has framed the window.
QRect frameOf(const QWidget& window) {
    if (desktop().told == Told::SwayTree)
        return SwayTree::frame(swayNode(window));
    return XTools::screenFrame(window);
}

// The screen's size, from xwininfo.
QSize screenSize() {
    const QString root = XTools::run("xwininfo", {"-root"});
    const auto field = [&root](const char* name) {
        return QRegularExpression(QStringLiteral("%1:\\s+(\\d+)").arg(name))
            .match(root)
            .captured(1)
            .toInt();
    };
    return {field("Width"), field("Height")};
}

// Waits until the window manager has taken the window in: it is framed and
// the window manager has said what the user may do with it, where it says.
void waitManaged(frmVorrel& window) {
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(!frameOf(window).isNull());
    if (desktop().offers != Offers::Nothing)
        QTRY_VERIFY(xprop(window, "_NET_WM_ALLOWED_ACTIONS").contains("_NET_WM_ACTION_"));
}

QString describe(const QRect& frame, const QSize& screen) {
    return QStringLiteral("%1,%2 %3x%4 on %5x%6")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .arg(screen.width())
        .arg(screen.height());
}

} // namespace

class TestDesktops : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qInfo("window manager: %s", qPrintable(serverKind())); }
    void firstFrameWhole();
    void frameCentredWithoutJump();
    void startWaitsOnlyForAnswers();
    void activeAtStart();
    void keptOutOfTaskbar();
    void closeBoxOnly();
    void floatsWhereTiled();
    void keepsSizeWhenMaximised();
    void keyboardBackAfterDialog_data();
    void keyboardBackAfterDialog();
    void closingEndsProgram_data();
    void closingEndsProgram();
};

// Notes, when the first widget of a chart window is painted, which of the
// chart's boxes and buttons were there and shown by then.
class FirstPaint : public QObject {
public:
    FirstPaint() { qApp->installEventFilter(this); }
    ~FirstPaint() override { qApp->removeEventFilter(this); }

    bool painted = false;
    QStringList missing;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (painted || event->type() != QEvent::Paint || !object->isWidgetType())
            return false;
        QWidget* window = static_cast<QWidget*>(object)->window();
        if (window->objectName() != QLatin1String("frmVorrel"))
            return false;
        painted = true;
        const QStringList buttons = {"cmdRandPlayers", "cmdRandMatches", "cmdUpdate",
                                     "cmdSave",        "cmdLoad",        "cmdPrint"};
        for (const QString& name : ChartFixture::fileOrder() + buttons) {
            const auto* control = window->findChild<QWidget*>(name);
            if (!control || !control->isVisible())
                missing << name;
        }
        return false;
    }
};

// The window is on the screen before its controls are made; the first frame
// painted holds them all, so the user never sees an empty chart.
void TestDesktops::firstFrameWhole() {
    FirstPaint first;
    ChartFixture chart(frmVorrel::Start::Shown);
    QTRY_VERIFY(first.painted);
    QVERIFY2(first.missing.isEmpty(), qPrintable("not shown: " + first.missing.join(' ')));
}

// The frame, title bar included, opens with its centre on the screen's
// centre, within a pixel (or the client area does, where the window manager
// centres that), and does not move afterwards (but once, where the window
// manager is known to need it).
void TestDesktops::frameCentredWithoutJump() {
    ChartFixture chart(frmVorrel::Start::Shown);
    QVERIFY(QTest::qWaitForWindowExposed(&chart.window));
    QTRY_VERIFY(!frameOf(chart.window).isNull());
    const QRect first = frameOf(chart.window);
    QTest::qWait(300);
    const QRect frame = frameOf(chart.window);
    if (!desktop().movesOnce)
        QCOMPARE(frame, first);
    // A frame with a title bar, taller than the client area.
    QVERIFY(frame.height() > 573);
    const QRect centred =
        desktop().centres == Centres::Frame ? frame : XTools::clientArea(chart.window);
    const QSize screen = screenSize();
    // Twice the distance between the two centres, in whole pixels.
    const int dx = 2 * centred.x() + centred.width() - screen.width();
    const int dy = 2 * centred.y() + centred.height() - screen.height();
    QVERIFY2(std::abs(dx) <= 2 && std::abs(dy) <= 2, qPrintable(describe(centred, screen)));
}

// What the start says it asked the window manager and what came back.
class StartLog {
public:
    StartLog() {
        QLoggingCategory::setFilterRules("vorrel.start.info=true");
        lines.clear();
        previous = qInstallMessageHandler(&StartLog::note);
    }
    ~StartLog() {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules("");
    }
    static inline QStringList lines;

private:
    static void note(QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (QLatin1String(context.category) == QLatin1String("vorrel.start"))
            lines << message;
    }
    QtMessageHandler previous;
};

// The start awaits the frame only from a window manager that answers: one
// that lists the question and keeps silent (fluxbox) shows it by moving the
// probe asked after it first, and the window is placed by its centre at once,
// never after the bound for a window manager that answers nothing.
void TestDesktops::startWaitsOnlyForAnswers() {
    StartLog log;
    ChartFixture chart(frmVorrel::Start::Shown);
    const QString said = log.lines.join('\n');
    QVERIFY2(!said.isEmpty(), "the start said nothing");
    QVERIFY2(!said.contains("no answer"), qPrintable(said));
    QVERIFY(QTest::qWaitForWindowExposed(&chart.window));
}

// The window opens with the keyboard, ready for the first name, without the
// user clicking it first.
void TestDesktops::activeAtStart() {
    ChartFixture chart(frmVorrel::Start::Shown);
    QVERIFY(QTest::qWaitForWindowActive(&chart.window));
}

// The window asks to be kept out of the taskbar and the pager; the window
// manager keeps the wish in the window's state, where it keeps such states.
void TestDesktops::keptOutOfTaskbar() {
    ChartFixture chart(frmVorrel::Start::Shown);
    waitManaged(chart.window);
    QTest::qWait(100);
    const QString state = xprop(chart.window, "_NET_WM_STATE");
    QVERIFY2(state.contains("_NET_WM_STATE_SKIP_TASKBAR") == desktop().skipsTaskbar,
             qPrintable(state));
    QVERIFY2(state.contains("_NET_WM_STATE_SKIP_PAGER") == desktop().skipsPager, qPrintable(state));
}

// What the window manager lets the user do with the window, as it tells
// pagers and taskbars: move and close it, never resize or maximise it, and
// minimise it only where the window manager offers that to every window; or
// nothing, where it tells nothing.
void TestDesktops::closeBoxOnly() {
    ChartFixture chart(frmVorrel::Start::Shown);
    waitManaged(chart.window);
    QTest::qWait(100);
    const QString allowed = xprop(chart.window, "_NET_WM_ALLOWED_ACTIONS");
    if (desktop().offers == Offers::Nothing) {
        QVERIFY2(!allowed.contains("_NET_WM_ACTION_"), qPrintable(allowed));
        return;
    }
    const auto offers = [&allowed](const char* action) {
        return QRegularExpression(QStringLiteral("\\b_NET_WM_ACTION_%1\\b").arg(action))
            .match(allowed)
            .hasMatch();
    };
    QVERIFY2(offers("CLOSE") && offers("MOVE"), qPrintable(allowed));
    QVERIFY2(!offers("RESIZE"), qPrintable(allowed));
    for (const char* action : {"MAXIMIZE_HORZ", "MAXIMIZE_VERT"})
        QVERIFY2(offers(action) == (desktop().offers == Offers::Everything), qPrintable(allowed));
    QVERIFY2(offers("MINIMIZE") == (desktop().offers == Offers::MinimiseAndClose ||
                                    desktop().offers == Offers::Everything),
             qPrintable(allowed));
}

// A tiling window manager floats the window, whose size is fixed, at that
// size, rather than stretching it over its tile.
void TestDesktops::floatsWhereTiled() {
    if (!desktop().tiles)
        QSKIP("the window manager does not tile");
    ChartFixture chart(frmVorrel::Start::Shown);
    waitManaged(chart.window);
    const QJsonObject node = swayNode(chart.window);
    QVERIFY2(SwayTree::floats(node), qPrintable(node.value("type").toString()));
    QCOMPARE(XTools::clientArea(chart.window).size(), QSize(792, 573));
}

// Maximised as a pager or a title bar's button asks it, the window keeps its
// size, where the window manager honours the fixed size.
void TestDesktops::keepsSizeWhenMaximised() {
    ChartFixture chart(frmVorrel::Start::Shown);
    waitManaged(chart.window);
    const QSize before = XTools::clientArea(chart.window).size();
    XTools::run("wmctrl", {"-i", "-r", QString::number(chart.window.winId()), "-b",
                           "add,maximized_vert,maximized_horz"});
    if (desktop().growsWhenMaximised) {
        QTRY_VERIFY(XTools::clientArea(chart.window).width() > before.width());
        return;
    }
    QTest::qWait(300);
    QCOMPARE(XTools::clientArea(chart.window).size(), before);
}

// After a dialog that a button opened closes, the chart has the keyboard
// again, as the window manager tells it and as Qt sees it, on the button the
// user left: the next key goes on where it was.
void TestDesktops::keyboardBackAfterDialog_data() {
    QTest::addColumn<QString>("button");
    // Whether the dialog's own button is pressed (the page printed to a
    // file), or the dialog closed with Escape.
    QTest::addColumn<bool>("accepted");
    QTest::newRow("print dialog, closed") << "cmdPrint" << false;
    QTest::newRow("print dialog, printed") << "cmdPrint" << true;
    QTest::newRow("save dialog, closed") << "cmdSave" << false;
    QTest::newRow("open dialog, closed") << "cmdLoad" << false;
}

void TestDesktops::keyboardBackAfterDialog() {
    QFETCH(QString, button);
    QFETCH(bool, accepted);
    // The dialog's key comes at once, as a key typed ahead does: awesome
    // has now and then not given the dialog the server's focus yet, which
    // then stays on the chart throughout.
    ChartFixture chart(frmVorrel::Start::Shown);
    waitManaged(chart.window);
    QVERIFY(XTools::activate(chart.window));
    QVERIFY(QTest::qWaitForWindowActive(&chart.window));
    QPushButton* pressed = chart.button(qPrintable(button));
    pressed->setFocus();
    // Keys from the keyboard, through the X server, as the user's: Space
    // presses the button; Escape closes the dialog, or Return prints, once
    // it has the keyboard.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("chart.pdf");
    DialogDriver driver;
    bool closed = false;
    driver.then([&closed, accepted, pdf](QDialog* dialog) {
        const QPointer<QDialog> shown(dialog);
        if (accepted) {
            auto* printers = dialog->findChild<QComboBox*>("printers");
            auto* file = dialog->findChild<QLineEdit*>("filename");
            if (!printers || !file)
                return dialog->reject();
            printers->setCurrentIndex(printers->findText(Printers::fileDestination));
            file->setText(pdf);
            file->setFocus();
        }
        if (QTest::qWaitForWindowActive(dialog))
            XTools::run("xdotool", {"key", accepted ? "Return" : "Escape"});
        closed = QTest::qWaitFor([&shown] { return !shown || !shown->isVisible(); });
        if (!closed)
            dialog->reject();
    });
    XTools::run("xdotool", {"key", "space"});
    QTRY_VERIFY(driver.done());
    QVERIFY(driver.unexpectedDialogs.isEmpty());
    QVERIFY2(closed, "the dialog did not close on its key");
    QCOMPARE(QFile::exists(pdf), accepted);
    const QString chartId = QStringLiteral("0x%1").arg(chart.window.winId(), 0, 16);
    // Read once each time: awesome names no window for a moment while it
    // moves its focus, even where the chart kept it.
    QString active;
    QVERIFY2(QTest::qWaitFor([&active, &chartId] {
                 active = XTools::run("xprop", {"-root", "_NET_ACTIVE_WINDOW"});
                 return active.contains(chartId);
             }),
             qPrintable(active));
    QTRY_VERIFY(chart.window.isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), pressed);
    // It stays so: no late word of the window manager takes it away.
    QTest::qWait(300);
    QVERIFY2(chart.window.isActiveWindow(),
             qPrintable(XTools::run("xprop", {"-root", "_NET_ACTIVE_WINDOW"}) + " focus " +
                        XTools::run("xdotool", {"getwindowfocus"}) + " chart " + chartId));
    QCOMPARE(QApplication::focusWidget(), pressed);
}

// Closed as the window manager closes it (WM_DELETE_WINDOW, which its close
// box and its close command send) or with Ctrl+Q, the program ends at once,
// asking nothing. The program runs as it is installed, a copy of its own in a
// folder of its own, with a home of its own.
void TestDesktops::closingEndsProgram_data() {
    QTest::addColumn<QStringList>("close");
    QTest::newRow("window manager's close") << QStringList{"wmctrl", "-i", "-c", "%1"};
    QTest::newRow("Ctrl+Q") << QStringList{"xdotool", "key", "ctrl+q"};
}

void TestDesktops::closingEndsProgram() {
    QFETCH(QStringList, close);
    // compiz, Enlightenment and sway's X window manager take no close
    // command from other programs, and say so (_NET_SUPPORTED).
    if (close.first() == "wmctrl" &&
        !XTools::run("xprop", {"-root", "_NET_SUPPORTED"}).contains("_NET_CLOSE_WINDOW"))
        QSKIP("the window manager takes no close command from other programs");
    QTemporaryDir dir;
    const QString program = dir.filePath("vorrel");
    QVERIFY(QFile::copy(VORREL_PROGRAM, program));
    QVERIFY(QDir(dir.path()).mkpath("home"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", dir.filePath("home"));
    environment.insert("XDG_CONFIG_HOME", dir.filePath("home/.config"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir.path());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, {});
    QVERIFY(process.waitForStarted());
    const QString pid = QString::number(process.processId());
    // Each asked once a try: QTRY_VERIFY asks again once it has its answer,
    // and under compiz the search once found the window and, asked again at
    // once, did not.
    QString window;
    QVERIFY2(QTest::qWaitFor(
                 [&window, &pid] {
                     window = XTools::run("xdotool", {"search", "--onlyvisible", "--pid", pid,
                                                      "--name", "^Vorrel$"})
                                  .section('\n', 0, 0)
                                  .trimmed();
                     return !window.isEmpty();
                 },
                 10000),
             "the program's window was never shown");
    // Once the window manager has the window: it gives the keyboard to it.
    QString active;
    QVERIFY2(QTest::qWaitFor([&active, &window] {
                 active = XTools::run("xdotool", {"getactivewindow"}).trimmed();
                 return active == window;
             }),
             qPrintable("the active window is " + active + ", not " + window));
    const QString command = close.takeFirst();
    close.replaceInStrings("%1", window);
    XTools::run(command, close);
    const bool ended = process.waitForFinished(1000);
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    QVERIFY2(ended, "the program still runs a second after its window was closed");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

int main(int argc, char* argv[]) {
    XTools::useDisplay(services() + "/display");
    QApplication app(argc, argv);
    TestDesktops test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_desktops.moc"
