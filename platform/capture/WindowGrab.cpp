// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/capture/WindowGrab.h"

#include "platform/capture/KWinScreenShot.h"
#include "platform/core/Log.h"
#include "platform/x11/X11.h"
#include "platform/x11/X11Pixels.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace {

QScreen* screenOf(const QWidget* window) {
    QScreen* screen = window->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

// Where the window's own pixels cannot be kept, the screen is read instead.
bool readsScreen() {
    if (X11::keepsWindowPixels())
        return false;
    qCInfo(logCapture, "the X server has no Composite extension: the picture is read off the "
                       "screen and shows whatever lies over the window");
    return true;
}

// Waits for the window manager to have drawn what the requests sent before
// asked of it.
bool drawnByWindowManager(int timeoutMs) {
    if (X11::syncWithWindowManager(timeoutMs) != X11::WindowManager::Silent)
        return true;
    qCInfo(logCapture, "no picture: the window manager did not answer within %d ms", timeoutMs);
    return false;
}

// Has the server keep the window's own pixels; where it has only just
// started to, the window and the window manager draw all of it first. Until
// they do, what lay over the window on the screen is in them. KWin draws
// its frame at the end of the turn of its event loop that read the server's
// word to draw it, after answering a question read in the same turn: a
// question asked once the first is answered comes in a later turn.
bool keepPixels(QWidget* window, int timeoutMs) {
    QString error;
    switch (X11::keepPixels(window, &error)) {
    case X11::Keeping::Kept:
        return true;
    case X11::Keeping::Started:
        window->repaint();
        X11::roundTrip();
        return drawnByWindowManager(timeoutMs) && drawnByWindowManager(timeoutMs);
    case X11::Keeping::Failed:
        break;
    }
    qCInfo(logCapture, "no picture: %ls", qUtf16Printable(error));
    return false;
}

// A frame with see-through pixels (the rounded corners of a title bar) shows
// the paper through them, as it shows the desktop on the screen.
QImage onPaper(const QImage& image) {
    if (!image.hasAlphaChannel())
        return image;
    QImage paper(image.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter(&paper).drawImage(0, 0, image);
    return paper;
}

// The window managers that paint the rounded top corners of their title bar
// over nothing, in a frame without alpha, while their compositor leaves out
// what lies outside them, so that in the frame window's pixels the corners
// stand on black: each by the name it gives itself, with the side of the
// corner squares in logical pixels (the corners' radius in its default
// theme).
struct RoundedCorners {
    QLatin1String windowManager;
    int size;
};
constexpr RoundedCorners cornersOnBlack[] = {
    {QLatin1String("Mutter"), 8},
    {QLatin1String("GNOME Shell"), 8},
    {QLatin1String("Mutter (Muffin)"), 8}, // Cinnamon's
};

// Each pixel of the two corner squares is put on white by how much of the
// title bar's colour it holds, that colour being the one beside the square
// in the same row.
QImage cornersOnPaper(QImage frame, QWidget* window) {
    if (frame.hasAlphaChannel() || !X11::composited() ||
        frame.size() != X11::frameRect(window, false).size())
        return frame;
    const QString name = X11::windowManagerName();
    const auto* corners =
        std::find_if(std::begin(cornersOnBlack), std::end(cornersOnBlack),
                     [&name](const RoundedCorners& row) { return row.windowManager == name; });
    if (corners == std::end(cornersOnBlack))
        return frame;
    const int cornerSize = corners->size;
    const qreal ratio = window->devicePixelRatio();
    const int size =
        std::min({int(std::lround(cornerSize * ratio)), frame.width() / 2, frame.height()});
    frame = frame.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<QRgb*>(frame.scanLine(y));
        const auto paper = [](QRgb pixel, QRgb bar) {
            const int full = std::max(1, qGray(bar));
            const int covered = std::min(255, qGray(pixel) * 255 / full);
            const auto channel = [covered](int value) {
                return std::min(255, value + 255 - covered);
            };
            return qRgb(channel(qRed(pixel)), channel(qGreen(pixel)), channel(qBlue(pixel)));
        };
        const QRgb left = row[size];
        const QRgb right = row[frame.width() - 1 - size];
        for (int x = 0; x < size; ++x) {
            row[x] = paper(row[x], left);
            row[frame.width() - 1 - x] = paper(row[frame.width() - 1 - x], right);
        }
    }
    return frame;
}

// Where the frame cannot be read, the part of the client area that part (of
// the frame) covers: the whole client area for the whole frame. The log says
// why.
QImage clientAlone(QWidget* window, const QRect& part, const QString& why) {
    qCInfo(logCapture, "the picture holds the client area alone, without the frame: %ls",
           qUtf16Printable(why));
    const QRect client = X11::frameRect(window, true);
    const QRect inFrame =
        QRect(QPoint(), client.size()) &
        part.translated(X11::frameRect(window, false).topLeft() - client.topLeft());
    QString error;
    const QImage image =
        inFrame.isEmpty() ? QImage() : X11::windowPixels(window, true, inFrame, &error);
    if (image.isNull())
        qCInfo(logCapture, "no picture: %ls",
               qUtf16Printable(inFrame.isEmpty()
                                   ? QStringLiteral("the part asked for lies in the frame")
                                   : error));
    return onPaper(image);
}

// KWin with compositing on draws the title bar and the frame in the
// compositor: the frame window's own pixels are black there.
bool drawsFrameInCompositor() {
    return X11::composited() && X11::windowManagerName() == QLatin1String("KWin");
}

// The frame as KWin's compositor shows it, from its screenshot service, which
// pictures the active window: the chart is that one once its dialog has
// gone. Where KWin gives no picture of it, the client area alone.
QImage compositorsFrame(QWidget* window, const QRect& part) {
    constexpr int answerTimeoutMs = 1000;
    QString error = QStringLiteral("the window is not the active one");
    if (X11::isActive(window)) {
        const QImage frame = KWinScreenShot::activeWindow(answerTimeoutMs, &error);
        const QSize size = X11::frameRect(window, false).size();
        if (!frame.isNull() && frame.size() == size)
            return onPaper(part == frame.rect() ? frame : frame.copy(part));
        if (!frame.isNull())
            error = QStringLiteral("KWin's picture is %1x%2 pixels, the frame %3x%4")
                        .arg(frame.width())
                        .arg(frame.height())
                        .arg(size.width())
                        .arg(size.height());
    }
    return clientAlone(window, part,
                       QStringLiteral("KWin draws the title bar in its compositor: ") + error);
}

} // namespace

QSize WindowGrab::frameSize(QWidget* window) {
    if (X11::available()) {
        const QSize size = X11::frameRect(window, false).size();
        if (size.isEmpty())
            qCInfo(logCapture, "no picture: the window is gone");
        return size;
    }
    return (QSizeF(window->size()) * window->devicePixelRatio()).toSize();
}

bool WindowGrab::settle(QWidget* window, int timeoutMs) {
    if (!X11::available())
        return true;
    // Whether the window had the keyboard back when the dialog closed, and
    // whether Qt took the keyboard elsewhere since: a window manager that is
    // behind (xfwm4 and awesome, stopped while the dialog closed) gives it
    // back only after it has answered, and Qt, told of no window with the
    // keyboard for 100 ms meanwhile, takes the window as inactive till then.
    const bool keyboardBack = window->isActiveWindow();
    bool keyboardMoved = false;
    const QMetaObject::Connection moves = QObject::connect(
        qApp, &QGuiApplication::focusWindowChanged, [&keyboardMoved] { keyboardMoved = true; });
    const auto stopWatching = qScopeGuard([moves] { QObject::disconnect(moves); });
    // A closed dialog's window lets go of the focus once the window manager
    // has taken its frame away.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!drawnByWindowManager(timeoutMs))
        return false;
    // The window paints what changed (the focus came back) at once, not at
    // the next idle moment: the server keeps the rest of its pixels. It has
    // them when it answers the round trip.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
    X11::roundTrip();
    // The window manager redraws its own frame where the dialog lay.
    if (!drawnByWindowManager(timeoutMs))
        return false;
    // Till the window has the keyboard back, as the window manager and Qt
    // see it, the window and its title bar look as without it. They are
    // drawn again once it has it.
    if (!keyboardBack || X11::windowManagerName().isEmpty() ||
        (!keyboardMoved && window->isActiveWindow() && X11::isActive(window)))
        return true;
    if (!X11::awaitActive(window, timeoutMs)) {
        qCInfo(logCapture,
               "the window manager did not give the window the keyboard back "
               "within %d ms: the picture shows it without",
               timeoutMs);
        return true;
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
    X11::roundTrip();
    return drawnByWindowManager(timeoutMs);
}

QImage WindowGrab::grab(QWidget* window, bool clientOnly, int left, int top, int width,
                        int height) {
    if (!window || width <= 0 || height <= 0)
        return {};
    const QRect part(left, top, width, height);
    if (!X11::available())
        return window->grab().toImage().copy(part);
    if (readsScreen()) {
        const QRect area = X11::frameRect(window, clientOnly);
        return area.isEmpty() ? QImage() : X11::grabScreen(part.translated(area.topLeft()));
    }
    if (!keepPixels(window, windowManagerTimeoutMs))
        return {};
    if (!clientOnly && drawsFrameInCompositor())
        return compositorsFrame(window, part);
    QString error;
    bool frameApart = false;
    const QImage image = X11::windowPixels(window, clientOnly, part, &error, &frameApart);
    if (frameApart)
        return clientAlone(window, part, error);
    if (image.isNull()) {
        qCInfo(logCapture, "no picture: %ls", qUtf16Printable(error));
        return image;
    }
    if (clientOnly || !part.topLeft().isNull())
        return onPaper(image);
    return cornersOnPaper(onPaper(image), window);
}

double WindowGrab::dotsPerInch(const QWidget* window) {
    const QScreen* screen = screenOf(window);
    if (!screen)
        return 96.0;
    return screen->logicalDotsPerInch() * screen->devicePixelRatio();
}
