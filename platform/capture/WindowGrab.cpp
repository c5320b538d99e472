// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/capture/WindowGrab.h"

#include "platform/capture/KWinScreenShot.h"
#include "platform/core/Log.h"
#include "platform/x11/X11.h"
#include "platform/x11/X11Pixels.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>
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
// started to, the window and the window manager draw all of it first.
bool keepPixels(QWidget* window, int timeoutMs) {
    QString error;
    switch (X11::keepPixels(window, &error)) {
    case X11::Keeping::Kept:
        return true;
    case X11::Keeping::Started:
        window->repaint();
        X11::roundTrip();
        return drawnByWindowManager(timeoutMs);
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

// Mutter (GNOME Shell's too) paints the rounded top corners of its title bar
// over nothing, in a frame without alpha, and its compositor leaves out what
// lies outside them: in the frame window's pixels they stand on black. Each
// pixel of the two corner squares is put on white by how much of the title
// bar's colour it holds, that colour being the one beside the square in the
// same row.
QImage mutterCornersOnPaper(QImage frame, QWidget* window) {
    // The side of the square, in logical pixels: the corners' radius in
    // GNOME's theme.
    constexpr int cornerSize = 8;
    if (frame.hasAlphaChannel() || !X11::composited() ||
        !QStringList{QStringLiteral("Mutter"), QStringLiteral("GNOME Shell")}.contains(
            X11::windowManagerName()) ||
        frame.size() != X11::frameRect(window, false).size())
        return frame;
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
    qCInfo(logCapture,
           "the picture holds the client area alone, without the title bar that KWin "
           "draws: %ls",
           qUtf16Printable(error));
    const QRect client(QPoint(), X11::frameRect(window, true).size());
    QString readError;
    const QImage image = X11::windowPixels(window, true, client, &readError);
    if (image.isNull())
        qCInfo(logCapture, "no picture: %ls", qUtf16Printable(readError));
    return image;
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
    const QImage image = X11::windowPixels(window, clientOnly, part, &error);
    if (image.isNull()) {
        qCInfo(logCapture, "no picture: %ls", qUtf16Printable(error));
        return image;
    }
    if (clientOnly || !part.topLeft().isNull())
        return onPaper(image);
    return mutterCornersOnPaper(onPaper(image), window);
}

double WindowGrab::dotsPerInch(const QWidget* window) {
    const QScreen* screen = screenOf(window);
    if (!screen)
        return 96.0;
    return screen->logicalDotsPerInch() * screen->devicePixelRatio();
}
