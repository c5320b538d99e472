// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/WindowPlacement.h"

#include "platform/widgets/Twips.h"
#include "platform/x11/X11.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <cstdlib>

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
};

namespace {

constexpr WindowPlacement::Manner manners[] = {
    {nullptr, true, true},
};

const WindowPlacement::Manner* mannerOfWindowManager() {
    const QString name = X11::windowManagerName();
    for (const WindowPlacement::Manner& row : manners)
        if (!row.windowManager || name == QLatin1String(row.windowManager))
            return &row;
    return &manners[std::size(manners) - 1];
}

// A window manager that handles the request answers at once; the bound is
// for one that says it does and never answers.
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
    : window(window), manner(mannerOfWindowManager()) {
    if (placesWindows() && manner->askFrame)
        frameAnswer = X11::askFrameExtents(window);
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
    if (X11::awaitFirst({frameAnswer.get()}, answerTimeoutMs))
        frame =
            logical(X11::frameExtents(window).value_or(QMargins()), window->devicePixelRatioF());
    frameByCentre = frame.isNull();
    const QSize outer = window->size().grownBy(frame);
    const float left = float(monitor.left()) +
                       (float(monitor.width()) - float(Twips::fromPixels(outer.width()))) / 2.0f;
    const float top = float(monitor.top()) +
                      (float(monitor.height()) - float(Twips::fromPixels(outer.height()))) / 2.0f;
    const QPoint corner(int(std::lround(Twips::toPixels(left))),
                        int(std::lround(Twips::toPixels(top))));
    window->setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), window->size()));
}

void WindowPlacement::show(const std::function<void()>& show) {
    if (!frameByCentre || !placesWindows())
        return show();
    frameByCentre = false;
    const QRect asked = X11::mapPlacedByCentre(window, show);
    if (asked.isEmpty() || !manner->centreAgainOnceFramed)
        return;
    QWidget* const framed = window;
    X11::onceFramed(window, [framed, asked] {
        if (!X11::frameExtents(framed))
            return;
        const QRect outer = X11::frameRect(framed, false);
        // Twice the distance between the centres, in whole pixels.
        const QPoint off = outer.topLeft() * 2 + QPoint(outer.width(), outer.height()) -
                           asked.topLeft() * 2 - QPoint(asked.width(), asked.height());
        if (std::abs(off.x()) > 2 || std::abs(off.y()) > 2)
            X11::moveClient(framed, asked.topLeft());
    });
}
