// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/WindowPlacement.h"

#include "platform/core/Log.h"
#include "platform/widgets/Twips.h"
#include "platform/x11/X11.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <optional>

// How a window manager is met where it differs from what it lists in
// _NET_SUPPORTED, by the name it gives itself (_NET_WM_NAME). The last row is
// every other's.
struct WindowPlacement::Manner {
    const char* windowManager;
    // Asks the frame before the window is shown, where the window manager
    // lists _NET_REQUEST_FRAME_EXTENTS.
    bool askFrame;
    // Where the frame was placed by its corner all the same, asks once more
    // for the client area's place when the window is framed: KWin on
    // XWayland now and then reads the hints before the program's last word,
    // the server held or not.
    bool centreAgainOnceFramed;
    // Keeps the client area where it was asked for, whatever the gravity,
    // and draws the frame round it: once framed, the client area moves by
    // as much as the frame lies off the centre.
    bool ignoresGravity;
    // Tells no frame extents: the frame is the window it puts round the
    // client area, final once it maps the client inside it.
    bool framedWithoutExtents;
};

namespace {

constexpr WindowPlacement::Manner manners[] = {
    // Answers the frame question with an empty frame, before it has drawn
    // one: the frame then stood a half title bar above the centre.
    {"Enlightenment", true, true, true, false},
    // Floats the window, whose size is fixed, with the frame's corner where
    // the client area was asked for.
    {"i3", true, true, true, true},
    {nullptr, true, true, false, false},
};

const WindowPlacement::Manner* mannerOf(const QString& name) {
    for (const WindowPlacement::Manner& row : manners)
        if (row.windowManager && name == QLatin1String(row.windowManager))
            return &row;
    return &manners[std::size(manners) - 1];
}

// A window manager that lists the frame question answers it before it moves
// the probe asked next, or never: fluxbox lists it and keeps silent. The
// bound is for one that answers neither.
constexpr int answerTimeoutMs = 250;

// False where the compositor places every window itself and a program cannot
// (Wayland): a position the program sets would be ignored.
bool placesWindows() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// The primary monitor's place and size, in twips of logical pixels. Qt keeps
// a monitor's corner where the X server has it, in device pixels, and scales
// only its size: a window that is an offset away from that corner lies the
// offset times the scale away on the screen.
QRectF primaryMonitorTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect monitor = screen->geometry();
    return {Twips::fromPixels(monitor.x()), Twips::fromPixels(monitor.y()),
            Twips::fromPixels(monitor.width()), Twips::fromPixels(monitor.height())};
}

QMargins logical(const QMargins& device, qreal ratio) {
    const auto pixels = [ratio](int device) { return int(std::lround(device / ratio)); };
    return QMargins(pixels(device.left()), pixels(device.top()), pixels(device.right()),
                    pixels(device.bottom()));
}

} // namespace

WindowPlacement::WindowPlacement(QWidget* window)
    : window(window), windowManager(X11::windowManagerName()), manner(mannerOf(windowManager)) {
    asked.start();
    if (!placesWindows())
        return;
    if (manner->askFrame)
        frameAnswer = X11::askFrameExtents(window);
    // Window managers handle the requests in turn: one that moves the probe
    // before it tells the frame has left the question unanswered.
    if (frameAnswer)
        probeAnswer = X11::askProbeMoved();
    qCInfo(logStart, "window manager \"%ls\": %s", qUtf16Printable(windowManager),
           frameAnswer        ? "asked for the frame, and to move the probe"
           : manner->askFrame ? "not asked for the frame: it lists no such request, or none runs"
                              : "not asked for the frame, as its manner says");
}

WindowPlacement::~WindowPlacement() = default;

// The outer edge goes to the middle of the primary monitor, wherever it lies
// on the screen, computed in twips in single precision. What is placed is the
// client area, inside the frame the window manager said it will draw: a
// move() of the frame leaves Qt to take the frame off with what it last knew
// of it, which now and then is no frame at all, and the window opens a title
// bar too high.
void WindowPlacement::centre() {
    if (!placesWindows())
        return;
    const QRectF monitor = primaryMonitorTwips();
    QMargins frame;
    if (frameAnswer) {
        const qint64 before = asked.nsecsElapsed();
        const X11::Answer* first =
            X11::awaitFirst({frameAnswer.get(), probeAnswer.get()}, answerTimeoutMs);
        const std::optional<QMargins> told =
            first == frameAnswer.get() ? X11::frameExtents(window) : std::nullopt;
        qCInfo(logStart, "%s: waited %.1f ms, %.1f ms after asking",
               !first ? "no answer"
               : told ? "the frame came first"
                      : "the probe moved first: the frame question left unanswered",
               double(asked.nsecsElapsed() - before) / 1e6, double(asked.nsecsElapsed()) / 1e6);
        if (told)
            frame = logical(*told, window->devicePixelRatioF());
        frameAnswer.reset();
        probeAnswer.reset();
    }
    frameByCentre = frame.isNull();
    const QSize outer = window->size().grownBy(frame);
    const float left = float(monitor.left()) +
                       (float(monitor.width()) - float(Twips::fromPixels(outer.width()))) / 2.0f;
    const float top = float(monitor.top()) +
                      (float(monitor.height()) - float(Twips::fromPixels(outer.height()))) / 2.0f;
    const QPoint corner(int(std::lround(Twips::toPixels(left))),
                        int(std::lround(Twips::toPixels(top))));
    window->setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), window->size()));
    qCInfo(logStart,
           "frame %d,%d,%d,%d (left, top, right, bottom)%s; client area at %d,%d on the primary "
           "monitor %d,%d %dx%d (logical pixels)",
           frame.left(), frame.top(), frame.right(), frame.bottom(),
           frameByCentre ? " unknown: to be placed by its centre" : "", window->x(), window->y(),
           int(Twips::toPixels(monitor.x())), int(Twips::toPixels(monitor.y())),
           int(Twips::toPixels(monitor.width())), int(Twips::toPixels(monitor.height())));
}

void WindowPlacement::show(const std::function<void()>& show) {
    if (!frameByCentre || !placesWindows())
        return show();
    frameByCentre = false;
    const QRect placed = X11::mapPlacedByCentre(window, show);
    qCInfo(logStart, "mapped, the frame to be placed by its centre");
    if (placed.isEmpty() || !manner->centreAgainOnceFramed)
        return;
    QWidget* const framed = window;
    const bool ignoresGravity = manner->ignoresGravity;
    const bool withoutExtents = manner->framedWithoutExtents;
    const X11::Framed when = withoutExtents ? X11::Framed::MappedInFrame : X11::Framed::ExtentsSet;
    X11::onceFramed(window, when, [framed, placed, ignoresGravity, withoutExtents] {
        if (!withoutExtents && !X11::frameExtents(framed))
            return;
        const QRect outer = X11::frameRect(framed, false);
        // Twice the distance between the centres, in whole pixels.
        const QPoint off = outer.topLeft() * 2 + QPoint(outer.width(), outer.height()) -
                           placed.topLeft() * 2 - QPoint(placed.width(), placed.height());
        if (std::abs(off.x()) > 2 || std::abs(off.y()) > 2) {
            qCInfo(logStart, "framed off the centre by %d,%d half pixels: asked again", off.x(),
                   off.y());
            X11::moveClient(framed, ignoresGravity
                                        ? X11::frameRect(framed, true).topLeft() - off / 2
                                        : placed.topLeft());
        }
    });
}
