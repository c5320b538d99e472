// SPDX-License-Identifier: GPL-3.0-or-later
// The printed picture is the window's own, whatever else the screen shows: a
// window kept above the chart, the chart partly past an edge of the screen,
// the print dialog still fading out under a compositing manager. Each page is
// printed through the real Print command and its print dialog to a PDF file,
// and the picture read back from the PDF must equal, pixel for pixel, what a
// screenshot shows of the window, frame and title bar included, while
// nothing covers it. A capture that fails prints nothing.
//
// It runs on one of the X servers of tests/services/xserver, named by
// VORREL_TEST_XSERVER: plain openbox, openbox under picom, a server without
// the Composite extension, where the screen is all there is to read, or one
// of the big desktops' window managers; or on XWayland under sway
// (tests/services/wayland-session). The chart stands on white, as on
// paper, so that the rounded corners of a title bar show the same white on
// the screen as on the page. The screenshots are of the root window, which
// holds what each compositing manager here shows (mutter's, KWin's, picom's).
#include "ChartFixture.h"
#include "DialogDriver.h"
#include "XTools.h"

#include "lib/BitmapLib.h"
#include "platform/printing/Printers.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <xcb/composite.h>
#include <xcb/xcb.h>

using XTools::serverKind;
using XTools::services;

namespace {

// The window manager's process group, which the server's script started it
// as the leader of: enlightenment_start runs Enlightenment as its child.
// The window manager's process group, as kill() takes it (a negative id),
// so that what it started stops and goes on with it; 0 where none runs.
pid_t windowManager() {
    QFile pid(services() + "/wm.pid");
    return pid.open(QIODevice::ReadOnly) ? -pid_t(pid.readAll().trimmed().toInt()) : 0;
}

QSize screenSize(const QWidget& window) {
    return window.screen()->geometry().size() * window.screen()->devicePixelRatio();
}

// The desktops' own window managers keep a title bar on the screen; openbox
// lets a window go past the edges.
bool movesPastEdges() {
    return QStringList{"plain", "composited", "no-composite", "depth16"}.contains(serverKind());
}

// A window of another program, in one colour, that never takes the focus:
// made on an X connection of its own, so that no window manager takes it for
// one of the chart's program (those of GNOME and MATE keep a program's
// dialogs above its other windows, and the chart is one; xfwm4 gives the
// keyboard, once a dialog has closed, to another window of the dialog's
// program). In the screen's pixels. Kept above the others where asked, as a
// chat or a video window set "always on top" is.
class OtherWindow {
public:
    enum Colour { Magenta, White };
    OtherWindow(const QRect& at, Colour colour, bool above) : c(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(c))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        window = xcb_generate_id(c);
        // Magenta is all the red and all the blue of the screen's visual,
        // white all of its three colours.
        quint32 pixel = 0;
        for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == screen->root_visual)
                    pixel = v.data->red_mask | v.data->blue_mask |
                            (colour == White ? v.data->green_mask : 0);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, int16_t(at.x()),
                          int16_t(at.y()), uint16_t(at.width()), uint16_t(at.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL,
                          &pixel);
        // Where it stands, and that it takes no keyboard.
        const quint32 sizeHints[18] = {1 | 2, quint32(at.x()), quint32(at.y()), quint32(at.width()),
                                       quint32(at.height())};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                            XCB_ATOM_WM_SIZE_HINTS, 32, 18, sizeHints);
        const quint32 wmHints[9] = {1, 0};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS,
                            32, 9, wmHints);
        xcb_map_window(c, window);
        xcb_flush(c);
        // Kept above once shown: every window manager here keeps a window so
        // when asked then, not all when told before.
        if (QTest::qWaitFor([this] { return !clientArea().isEmpty(); }) && above)
            XTools::run("wmctrl", {"-i", "-r", QString::number(window), "-b", "add,above"});
    }
    ~OtherWindow() { xcb_disconnect(c); }

    bool isValid() const { return window != 0; }
    QString states() const {
        return XTools::run("xprop", {"-id", QString::number(window), "_NET_WM_STATE"});
    }
    // Where its pixels are on the screen; empty until shown.
    QRect clientArea() const { return XTools::clientArea(window); }

private:
    xcb_connection_t* c;
    xcb_window_t window = 0;
};

// sway, on whose XWayland the chart can run, frames windows in its
// compositor: no window of the X server's holds the frame, and sway tells no
// frame extents. It keeps none of a window's states but those it knows
// ("above" is not one), and the screen is read through it.
bool onSway() {
    return serverKind() == "sway-wayland";
}

// What the picture holds on the screen: the window and its frame, where a
// window manager framed it in a window of the X server's; the client area
// alone where none did, or sway did.
QRect pictured(const QWidget& window) {
    const QRect frame = XTools::screenFrame(window);
    return frame.isValid() ? frame : XTools::clientArea(window);
}

// The window as a screenshot shows what the picture holds, while nothing
// covers it and it lies inside the screen.
QImage uncovered(QWidget& window) {
    return XTools::settledScreenshot(pictured(window));
}

// Mutter, muffin and marco round the top corners of the title bar in their
// compositors, from their themes, and tell no program where: the frame
// window holds them square (marco) or standing on black (mutter, muffin).
// KWin's picture of the window holds its rounded corners over its shadow
// alone, the screen over the desktop too. xfwm4's compositor shows its
// shadow through the see-through corners of its frame, at the bottom too.
// The side of the square at each top and bottom corner that they round, in
// the screen's pixels, as their screens show it with their default themes;
// 0 where the picture holds the corners as the screen does.
struct Corners {
    int top = 0;
    int bottom = 0;
};
Corners cornersRoundedByCompositor(qreal ratio) {
    const QString kind = serverKind();
    const Corners corners = kind == "mutter" || kind == "muffin" ? Corners{8, 0}
                            : kind == "kwin"                     ? Corners{6, 0}
                            : kind == "marco"                    ? Corners{5, 0}
                            : kind == "xfwm4"                    ? Corners{4, 1}
                                                                 : Corners{};
    return {int(corners.top * ratio), int(corners.bottom * ratio)};
}

// fvwm3 and i3 keep no window above the others when a pager asks it.
bool keepsWindowsAbove() {
    return !QStringList{"fvwm3", "i3"}.contains(serverKind());
}

// The window managers that draw the frame apart from the window, in their
// compositors, where no program reads it: compiz puts no frame window round
// it, Enlightenment one just its size. The page holds the client area alone.
bool drawsFrameApart() {
    return QStringList{"compiz", "enlightenment"}.contains(serverKind());
}

// How two pictures differ: their sizes, or the pixels they do not share as
// "n of m", outside the corner squares; inside them a pixel of the printed
// picture a that differs must not be dark. Empty when they agree.
QString differing(const QImage& a, const QImage& b, Corners corner = {}) {
    if (a.size() != b.size())
        return QStringLiteral("sizes %1x%2 and %3x%4")
            .arg(a.width())
            .arg(a.height())
            .arg(b.width())
            .arg(b.height());
    const QRegion corners = QRegion(0, 0, corner.top, corner.top) +
                            QRegion(a.width() - corner.top, 0, corner.top, corner.top) +
                            QRegion(0, a.height() - corner.bottom, corner.bottom, corner.bottom) +
                            QRegion(a.width() - corner.bottom, a.height() - corner.bottom,
                                    corner.bottom, corner.bottom);
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y) &&
                     (!corners.contains(QPoint(x, y)) || qGray(a.pixel(x, y)) < 128);
    if (count == 0)
        return QString();
    return QStringLiteral("%1 of %2 pixels differ").arg(count).arg(a.width() * a.height());
}

// Presses the key from the keyboard, through the X server, where the window
// has it, in Qt's eyes and the server's; where it never gets it (no window
// manager runs), does instead what the key would.
void pressKey(QWidget& window, const char* key, const std::function<void()>& instead) {
    const auto hasKeyboard = [&window] {
        return window.isActiveWindow() && XTools::run("xdotool", {"getwindowfocus"}).trimmed() ==
                                              QString::number(window.winId());
    };
    // Without a window manager no one gives it the keyboard: none is waited
    // for.
    if (serverKind() == "wm-gone" ? hasKeyboard() : QTest::qWaitFor(hasKeyboard, 2000))
        XTools::run("xdotool", {"key", key});
    else
        instead();
}

} // namespace

class TestCapture : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void printsWindowsOwnPixels_data();
    void printsWindowsOwnPixels();
    void failedCaptureGivesNoPicture_data();
    void failedCaptureGivesNoPicture();
    void screenReadWithoutComposite();
    void printsWhereWindowManagerIsGone();
    void framesKeptOnce();
    void inputWaitsForPrint();

private:
    // Prints the chart through the Print command to a PDF file and reads the
    // picture back from it; null where nothing was printed. With a pause,
    // the window manager is stopped for that long as the dialog closes: one
    // busy elsewhere, slow to answer.
    QImage print(ChartFixture& chart, int windowManagerPauseMs = 0);
    // Shows the chart framed, with the keyboard; false where it never was.
    bool showActive(ChartFixture& chart);
    // The chart as the screen shows it while another window has the
    // keyboard, with the keyboard given back after; null where it never
    // lost it or never got it back.
    QImage inactiveLook(ChartFixture& chart);
    // Why the window's own pixels cannot be read on this server; empty
    // where they can.
    static QString noOwnPixels();

    QTemporaryDir dir;
    int prints = 0;
    std::unique_ptr<OtherWindow> paper;
};

void TestCapture::initTestCase() {
    QVERIFY(dir.isValid());
    // The capture says why it gave no picture at the info level.
    QLoggingCategory::setFilterRules(QStringLiteral("vorrel.capture.info=true"));
}

void TestCapture::cleanup() {
    paper.reset();
}

void TestCapture::init() {
    // Each test starts with the window manager running, whatever the one
    // before did to it.
    if (const pid_t wm = windowManager())
        ::kill(wm, SIGCONT);
    // The mouse pointer in the screen's corner, away from the chart, so that
    // no button is drawn under it in one picture and not in another.
    QCursor::setPos(0, 0);
}

QImage TestCapture::print(ChartFixture& chart, int windowManagerPauseMs) {
    const QString pdf = dir.filePath(QStringLiteral("print-%1.pdf").arg(++prints));
    DialogDriver driver;
    // The dialog is answered once the screen shows all of it, as a user sees
    // it before choosing; under a compositing manager it has faded in. Its
    // Print button is pressed with Return from the keyboard, through the X
    // server, as the user's key: the window manager gives the keyboard back
    // to the chart by the time of the user's last key.
    driver.then([this, pdf, windowManagerPauseMs](QDialog* dialog) {
        if (uncovered(*dialog).isNull())
            qWarning("the print dialog never stood still on the screen");
        auto* printers = dialog->findChild<QComboBox*>("printers");
        auto* file = dialog->findChild<QLineEdit*>("filename");
        if (!printers || !file || printers->findText(Printers::fileDestination) < 0) {
            qWarning("not the print dialog");
            return dialog->reject();
        }
        printers->setCurrentIndex(printers->findText(Printers::fileDestination));
        file->setText(pdf);
        file->setFocus();
        if (windowManagerPauseMs > 0) {
            const pid_t wm = windowManager();
            ::kill(wm, SIGSTOP);
            QTimer::singleShot(windowManagerPauseMs, [wm] { ::kill(wm, SIGCONT); });
        }
        pressKey(*dialog, "Return", [dialog] { dialog->accept(); });
    });
    // A press of the button, as the keyboard gives it: the mouse pointer
    // stays where it was and no button is drawn under it.
    QPushButton* button = chart.button("cmdPrint");
    button->setFocus();
    pressKey(chart.window, "space", [button] { button->click(); });
    // The command has run once the key's handler has returned: the dialog
    // is answered inside it, and the page printed after.
    if (!QTest::qWaitFor([&driver] { return driver.done(); }, 20000))
        qWarning("the print dialog did not come");
    if (!driver.done() || !driver.unexpectedDialogs.isEmpty()) {
        qWarning("the print dialog was not answered");
        return {};
    }
    if (!QFile::exists(pdf))
        return {};
    XTools::run("pdfimages", {"-png", pdf, dir.filePath("picture")});
    QImage image(dir.filePath("picture-000.png"));
    QFile::remove(dir.filePath("picture-000.png"));
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage TestCapture::inactiveLook(ChartFixture& chart) {
    const qreal ratio = chart.window.devicePixelRatio();
    QWidget other;
    other.setWindowTitle("Other");
    other.setGeometry(QRect(QPoint(10, 10), QSize(120, 80) / ratio));
    other.show();
    XTools::activate(other);
    if (!QTest::qWaitForWindowActive(&other) ||
        !QTest::qWaitFor([&chart] { return !chart.window.isActiveWindow(); }))
        return {};
    const QImage look = uncovered(chart.window);
    other.hide();
    XTools::activate(chart.window);
    if (!QTest::qWaitForWindowActive(&chart.window))
        return {};
    chart.button("cmdPrint")->setFocus();
    // The screen has settled with the keyboard back on the chart.
    return uncovered(chart.window).isNull() ? QImage() : look;
}

bool TestCapture::showActive(ChartFixture& chart) {
    // Says which wait gave up.
    const auto failed = [](const char* what) {
        qWarning("showing the chart: %s", what);
        return false;
    };
    // White paper behind the chart, over the whole screen. Shown first, it
    // lies below.
    paper = std::make_unique<OtherWindow>(QRect(QPoint(), screenSize(chart.window)),
                                          OtherWindow::White, false);
    if (!paper->isValid() || paper->clientArea().isEmpty())
        return failed("the paper was not shown");
    ChartFixture::type(chart.name(16, 0), "Hedda Ngu");
    ChartFixture::type(chart.score(16, 0), "3");
    chart.caption(16, 0)->setText("Table tennis");
    chart.window.show();
    if (!QTest::qWaitForWindowExposed(&chart.window))
        return failed("the chart was not shown");
    XTools::activate(chart.window);
    if (!QTest::qWaitForWindowActive(&chart.window))
        return failed("the chart did not become the active window");
    // The keyboard on the Print button, as for a user who tabbed to it: no
    // text cursor blinks in the picture.
    chart.button("cmdPrint")->setFocus();
    if (!QTest::qWaitFor([&chart] {
            return onSway() ? !XTools::clientArea(chart.window).isEmpty()
                            : XTools::screenFrame(chart.window).isValid();
        }))
        return failed("the chart has no frame on the screen");
    // A compositing manager shows a new window after a while, fading it in:
    // the screen shows the chart once it shows what the chart paints.
    // Compared in the screen's least precision here, five bits of red and
    // blue and six of green. Each look takes a screenshot with a program of
    // its own, which on a busy machine, with a compositing manager to wait
    // for, takes a second or more: the bound leaves room for several.
    const auto coarse = [](const QImage& image) {
        return image.convertToFormat(QImage::Format_RGB16).convertToFormat(QImage::Format_RGB32);
    };
    constexpr int showingBoundMs = 30000;
    if (!QTest::qWaitFor(
            [&chart, coarse] {
                return differing(coarse(XTools::screenshot(XTools::clientArea(chart.window))),
                                 coarse(chart.window.grab().toImage()))
                    .isEmpty();
            },
            showingBoundMs))
        return failed("the screen does not show what the chart paints");
    return true;
}

QString TestCapture::noOwnPixels() {
    if (serverKind() == "no-composite")
        return QStringLiteral("without the Composite extension the picture is read off the screen");
    if (serverKind() == "wm-gone")
        return QStringLiteral("no window manager frames the window");
    return QString();
}
// What lies over the window or past the screen's edge when Print is pressed,
// printed several times in a row: the print dialog closes over the chart each
// time, and under a compositing manager it is still fading out. Without the
// Composite extension, where the screen is read, the part of the frame past
// the edge is black and the rest lies where it is in the frame.
void TestCapture::printsWindowsOwnPixels_data() {
    QTest::addColumn<bool>("windowAbove");
    // How far the frame lies past an edge, in parts of its size: x past the
    // left edge, y past the bottom edge or, negative, past the top edge.
    QTest::addColumn<QPointF>("past");
    QTest::addColumn<int>("windowManagerPauseMs");
    QTest::newRow("only the print dialog") << false << QPointF() << 0;
    QTest::newRow("window kept above") << true << QPointF() << 0;
    QTest::newRow("past the left edge") << false << QPointF(0.4, 0) << 0;
    QTest::newRow("past the bottom edge") << false << QPointF(0, 0.4) << 0;
    QTest::newRow("past the top edge") << false << QPointF(0, -0.4) << 0;
    QTest::newRow("past the top left corner") << false << QPointF(0.3, -0.3) << 0;
    QTest::newRow("past the bottom left corner, window above") << true << QPointF(0.3, 0.3) << 0;
    QTest::newRow("window manager slow to answer") << false << QPointF() << 500;
}

void TestCapture::printsWindowsOwnPixels() {
    QFETCH(bool, windowAbove);
    QFETCH(QPointF, past);
    QFETCH(int, windowManagerPauseMs);
    // Without the Composite extension the picture is read off the screen,
    // the window above included.
    const bool readsScreen = serverKind() == "no-composite";
    if (const QString why = noOwnPixels(); !why.isEmpty() && (!readsScreen || windowAbove))
        QSKIP(qPrintable(why));
    if (!past.isNull() && !movesPastEdges())
        QSKIP("this window manager keeps the title bar on the screen");
    if (windowAbove && onSway())
        QSKIP("sway keeps no window above the others: it drops the state");
    if (windowAbove && !keepsWindowsAbove())
        QSKIP("this window manager keeps no window above the others");
    ChartFixture chart;
    QVERIFY(showActive(chart));
    QImage expected = uncovered(chart.window);
    QVERIFY(!expected.isNull());
    // A window manager that draws its frames when it has nothing else to do
    // (marco, metacity) may not yet have drawn the title bar's focused look
    // again, after the dialog, when it answers: the page then shows the
    // frame as the dialog left it, which is as the screen shows it then.
    const QRect client =
        XTools::clientArea(chart.window).translated(-pictured(chart.window).topLeft());
    QImage leftByDialog = inactiveLook(chart);
    QVERIFY(!leftByDialog.isNull());
    QPainter(&leftByDialog).drawImage(client.topLeft(), expected.copy(client));
    // Where the frame is drawn apart from the window, the page holds the
    // client area, and the log says why.
    if (drawsFrameApart()) {
        expected = expected.copy(client);
        leftByDialog = expected;
    }

    const QRect frame = XTools::screenFrame(chart.window);
    if (!past.isNull()) {
        const QSize screen = screenSize(chart.window);
        const qreal ratio = chart.window.devicePixelRatio();
        const QPoint to(past.x() > 0 ? -int(frame.width() * past.x()) : frame.x(),
                        past.y() > 0   ? screen.height() - int(frame.height() * (1 - past.y()))
                        : past.y() < 0 ? int(frame.height() * past.y())
                                       : frame.y());
        chart.window.move(to / ratio);
        // Within a pixel of the scale: the frame's border is one pixel wide.
        QTRY_VERIFY((XTools::screenFrame(chart.window).topLeft() - to).manhattanLength() <=
                    2 * ratio);
        // Read off the screen, the part past its edge is black.
        if (readsScreen) {
            const QRect onScreen =
                QRect(QPoint(), screen).translated(-XTools::screenFrame(chart.window).topLeft());
            for (QImage* look : {&expected, &leftByDialog}) {
                QPainter painter(look);
                painter.setClipRegion(QRegion(look->rect()).subtracted(onScreen));
                painter.fillRect(look->rect(), Qt::black);
            }
        }
    }
    std::unique_ptr<OtherWindow> above;
    if (windowAbove) {
        const QRect at = XTools::screenFrame(chart.window);
        const qreal ratio = chart.window.devicePixelRatio();
        above = std::make_unique<OtherWindow>(
            QRect(at.topLeft() + QPoint(200, 5) * ratio, QSize(300, 250) * ratio),
            OtherWindow::Magenta, true);
        QVERIFY(above->isValid());
        QTRY_VERIFY(above->states().contains("_NET_WM_STATE_ABOVE"));
        // It lies over the chart on the screen.
        QTRY_VERIFY(XTools::screenshot(above->clientArea()).pixelColor(QPoint(150, 150) * ratio) ==
                    QColor(Qt::magenta));
        QVERIFY(chart.window.isActiveWindow());
    }

    for (int round = 1; round <= 3; ++round) {
        if (drawsFrameApart())
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression("client area alone"));
        const QImage printed = print(chart, windowManagerPauseMs);
        QVERIFY2(!printed.isNull(), qPrintable(QStringLiteral("print %1 gave no page").arg(round)));
        QCOMPARE(printed.size(), expected.size());
        const Corners corner = cornersRoundedByCompositor(chart.window.devicePixelRatio());
        QString difference = differing(printed, expected, corner);
        if (!difference.isEmpty() && differing(printed, leftByDialog, corner).isEmpty())
            difference.clear();
        if (!difference.isEmpty()) {
            printed.save(dir.filePath("printed.png"));
            expected.save(dir.filePath("expected.png"));
            leftByDialog.save(dir.filePath("left-by-dialog.png"));
            dir.setAutoRemove(false);
        }
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("print %1: %2 (see %3)")
                                                      .arg(round)
                                                      .arg(difference)
                                                      .arg(dir.path())));
    }
}

// Whatever fails while the picture is taken, nothing is printed, nothing
// hangs, and the reason is logged.
void TestCapture::failedCaptureGivesNoPicture_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("window manager never answers") << "silent window manager"
                                                  << "the window manager did not answer";
    QTest::newRow("frame window gone") << "frame destroyed"
                                       << "is gone";
    QTest::newRow("server keeps no pixels of a hidden window") << "hidden"
                                                               << "keeps no pixels of the frame";
}

void TestCapture::failedCaptureGivesNoPicture() {
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    if (const QString why = noOwnPixels(); !why.isEmpty())
        QSKIP(qPrintable(why));
    // These end when another program destroys a frame of theirs, and the
    // server would be left without one for the tests after.
    if (fault == "frame destroyed" &&
        QStringList{"mutter", "muffin", "marco", "metacity", "enlightenment"}.contains(
            serverKind()))
        QSKIP("this window manager ends when its frame is destroyed");
    if (fault == "frame destroyed" && onSway())
        QSKIP("sway frames the window in its compositor, with no X window of its own");
    // The screenshots that tell when the print dialog stands still are
    // taken through sway.
    if (fault == "silent window manager" && onSway())
        QSKIP("sway, stopped, shows nothing more");
    if (fault == "frame destroyed" && serverKind() == "compiz")
        QSKIP("compiz puts no frame window round the window");
    ChartFixture chart;
    QVERIFY(showActive(chart));
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QRegularExpression::escape(reason)));
    if (fault == "silent window manager") {
        const pid_t wm = windowManager();
        QVERIFY(wm < 0);
        QCOMPARE(::kill(wm, SIGSTOP), 0);
        QVERIFY(print(chart).isNull());
        ::kill(wm, SIGCONT);
        return;
    }
    if (fault == "frame destroyed") {
        // The frame is the window manager's; any program may destroy it, and
        // the chart's own window with it.
        const QString tree =
            XTools::run("xwininfo", {"-tree", "-id", QString::number(chart.window.winId())});
        const QString parent =
            QRegularExpression(R"(Parent window id: (0x[0-9a-f]+))").match(tree).captured(1);
        QVERIFY(!parent.isEmpty());
        xcb_connection_t* c =
            qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        xcb_destroy_window(c, xcb_window_t(parent.toUInt(nullptr, 16)));
        xcb_flush(c);
    } else {
        chart.window.hide();
    }
    QVERIFY(BitmapLib::CaptureFormPicture(&chart.window).isEmpty());
}

// A server without the Composite extension leaves the screen: the picture of
// a window that nothing covers is still exactly its frame, and the log says
// why anything over the window would be in it.
void TestCapture::screenReadWithoutComposite() {
    if (serverKind() != "no-composite")
        QSKIP("this server has the Composite extension");
    ChartFixture chart;
    QVERIFY(showActive(chart));
    const QImage expected = uncovered(chart.window);
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("no Composite extension"));
    const QString difference = differing(print(chart), expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// A window manager that was killed leaves its _NET_SUPPORTING_WM_CHECK and
// _NET_SUPPORTED (with _NET_REQUEST_FRAME_EXTENTS) on the root window. The
// chart is made without waiting for a frame from it: nothing else runs while
// it is made, so that a call due at once has not come when it stands. No one
// frames the chart then, and the page holds its client area as the screen
// shows it.
void TestCapture::printsWhereWindowManagerIsGone() {
    if (serverKind() != "wm-gone")
        QSKIP("a window manager runs on this server");
    bool waited = false;
    const QObject watch;
    QTimer::singleShot(0, &watch, [&waited] { waited = true; });
    ChartFixture chart;
    QVERIFY2(!waited, "the chart waited for the frame of a window manager that is gone");
    ChartFixture::type(chart.name(16, 0), "Hedda Ngu");
    chart.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart.window));
    chart.button("cmdPrint")->setFocus();
    const QImage expected = uncovered(chart.window);
    QVERIFY(!expected.isNull());
    for (int round = 1; round <= 2; ++round) {
        const QString difference = differing(print(chart), expected);
        QVERIFY2(difference.isEmpty(),
                 qPrintable(QStringLiteral("print %1: %2").arg(round).arg(difference)));
    }
}

// The server counts each request to keep a window's pixels, and keeps them
// until as many were undone: prints ask once for a frame. Undone once by the
// same program (the test shares the chart's X connection), the frame is no
// longer kept, which the server tells by refusing to name its pixmap. Where
// a compositing manager runs it keeps every frame itself.
void TestCapture::framesKeptOnce() {
    if (const QString why = noOwnPixels(); !why.isEmpty())
        QSKIP(qPrintable(why));
    xcb_connection_t* c =
        qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const auto cm = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 13, "_NET_WM_CM_S0"), nullptr);
    const auto owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, cm->atom), nullptr);
    const bool composited = owner->owner != XCB_WINDOW_NONE;
    std::free(cm);
    std::free(owner);
    if (composited)
        QSKIP("a compositing manager keeps every frame");
    ChartFixture chart;
    QVERIFY(showActive(chart));
    for (int round = 1; round <= 3; ++round)
        QVERIFY(!print(chart).isNull());
    // The frame is the window of the root that holds the chart's.
    xcb_window_t frame = xcb_window_t(chart.window.winId());
    for (;;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, frame), nullptr);
        QVERIFY(tree);
        const bool top = tree->parent == tree->root;
        if (!top)
            frame = tree->parent;
        std::free(tree);
        if (top)
            break;
    }
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_generic_error_t* error =
        xcb_request_check(c, xcb_composite_name_window_pixmap_checked(c, frame, pixmap));
    QVERIFY2(!error, "the frame was not kept at all");
    xcb_free_pixmap(c, pixmap);
    error = xcb_request_check(
        c, xcb_composite_unredirect_window_checked(c, frame, XCB_COMPOSITE_REDIRECT_AUTOMATIC));
    QVERIFY(!error);
    error = xcb_request_check(c, xcb_composite_name_window_pixmap_checked(c, frame, pixmap));
    if (serverKind() == "awesome")
        QEXPECT_FAIL(
            "", "under awesome the frame is still kept after the program let go of it once", Abort);
    QVERIFY2(error, "the frame is still kept: it was asked for more than once");
    std::free(error);
}

// A click and a key that come while Print waits for the window manager
// wait for the print: the page shows the chart as it was when Print was
// pressed, and no second print starts inside the first. They are real input
// through the X server (xdotool's XTest), sent while the window manager is
// stopped and the print waits for its answer; they run once it is done.
void TestCapture::inputWaitsForPrint() {
    if (serverKind() != "plain")
        QSKIP("the wait for the window manager is the same on every server");
    ChartFixture chart;
    QVERIFY(showActive(chart));
    ChartFixture::type(chart.name(16, 1), "Bob");
    ChartFixture::type(chart.score(16, 1), "1");
    chart.button("cmdPrint")->setFocus();
    const pid_t wm = windowManager();
    QVERIFY(wm < 0);
    QPushButton* update = chart.button("cmdUpdate");
    const QPoint click =
        update->mapToGlobal(update->rect().center()) * chart.window.devicePixelRatio();
    bool printing = true;
    int dialogsDuringPrint = 0;
    DialogDriver driver;
    driver.choosePrinter(Printers::fileDestination, dir.filePath("waited.pdf"), [&](QDialog*) {
        ++dialogsDuringPrint;
        ::kill(wm, SIGSTOP);
        // Once the dialog has gone and the print waits: the keyboard given
        // to the chart by the server itself, as no window manager runs to
        // give it, a click on Update and Ctrl+P.
        QTimer::singleShot(300, [&] {
            XTools::run("xdotool", {"windowfocus", "--sync", QString::number(chart.window.winId()),
                                    "mousemove", QString::number(click.x()),
                                    QString::number(click.y()), "click", "1", "key", "ctrl+p"});
        });
        QTimer::singleShot(800, [wm] { ::kill(wm, SIGCONT); });
    });
    // The second print, asked for by Ctrl+P, is cancelled.
    driver.then([&](QDialog* dialog) {
        dialogsDuringPrint += printing ? 1 : 0;
        dialog->reject();
    });
    chart.button("cmdPrint")->click();
    printing = false;
    ::kill(wm, SIGCONT);
    QCOMPARE(chart.name(8, 0)->text(), QString());
    QCOMPARE(dialogsDuringPrint, 1);
    QVERIFY(QFile::exists(dir.filePath("waited.pdf")));
    // Afterwards Ctrl+P asks again.
    QTRY_VERIFY(driver.done());
    QCOMPARE(driver.unexpectedDialogs, QStringList());
}

int main(int argc, char* argv[]) {
    XTools::useDisplay(services() + "/display");
    // The window manager's session bus, where it has one (KWin's screenshot
    // service is there).
    if (QFile bus(services() + "/bus"); bus.open(QIODevice::ReadOnly))
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.readAll().trimmed());
    QApplication app(argc, argv);
    TestCapture test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_capture.moc"
