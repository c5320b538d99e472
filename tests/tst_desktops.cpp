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
#include "SwayTree.h"
#include "XTools.h"

#include <QApplication>
#include <QFile>
#include <QLoggingCategory>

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
// and closing, minimising too, or nothing at all (sway's title bar holds the
// title alone).
enum class Offers { Close, MinimiseAndClose, Nothing };

// Each desktop as it was seen to treat the window, one row a kind of test
// server. openbox offers minimising whatever the window asks, since it leaves
// every button to its own settings ("don't let mwm hints kill any buttons",
// its source says), and KWin lets the user minimise every normal window and
// dialog. KWin on XWayland now and then places the frame by its corner
// although the window asks for it to be placed by its centre; the window asks
// once more when it is framed, and the frame moves once. sway tiles windows,
// but floats one of a fixed size, and keeps none of the window's states but
// those it knows (focused, full screen, maximised, hidden, modal).
struct Desktop {
    const char* kind;
    Told told;
    Centres centres;
    bool movesOnce;
    bool skipsTaskbar;
    Offers offers;
    bool tiles;
};
const Desktop desktops[] = {
    {"plain", Told::Extents, Centres::Frame, false, true, Offers::MinimiseAndClose, false},
    {"mutter", Told::Extents, Centres::Frame, false, true, Offers::Close, false},
    {"kwin", Told::Extents, Centres::Frame, false, true, Offers::MinimiseAndClose, false},
    {"kwin-nocomposite", Told::Extents, Centres::Frame, false, true, Offers::MinimiseAndClose,
     false},
    {"marco", Told::Extents, Centres::Frame, false, true, Offers::Close, false},
    {"metacity", Told::Extents, Centres::Frame, false, true, Offers::Close, false},
    {"icewm", Told::Extents, Centres::Frame, false, true, Offers::Close, false},
    {"fluxbox", Told::Extents, Centres::Frame, false, true, Offers::Close, false},
    {"mutter-wayland", Told::Extents, Centres::Frame, false, true, Offers::Close, false},
    {"kwin-wayland", Told::Extents, Centres::Frame, true, true, Offers::MinimiseAndClose, false},
    {"sway-wayland", Told::SwayTree, Centres::ClientArea, false, false, Offers::Nothing, true},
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
    QVERIFY2(state.contains("_NET_WM_STATE_SKIP_PAGER") == desktop().skipsTaskbar,
             qPrintable(state));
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
    for (const char* action : {"RESIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"})
        QVERIFY2(!offers(action), qPrintable(allowed));
    QVERIFY2(offers("MINIMIZE") == (desktop().offers == Offers::MinimiseAndClose),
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

int main(int argc, char* argv[]) {
    XTools::useDisplay(services() + "/display");
    QApplication app(argc, argv);
    TestDesktops test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_desktops.moc"
