// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowGrab.h"

#include "platform/Log.h"
#include "platform/X11.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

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
    // The window paints all of itself at once, not at the next idle moment,
    // in the state the focus left it; the server has the pixels when it
    // answers the round trip.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    window->repaint();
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
    constexpr int answerTimeoutMs = 100;
    if (!keepPixels(window, answerTimeoutMs))
        return {};
    QString error;
    const QImage image = X11::windowPixels(window, clientOnly, part, &error);
    if (image.isNull())
        qCInfo(logCapture, "no picture: %ls", qUtf16Printable(error));
    return onPaper(image);
}

double WindowGrab::dotsPerInch(const QWidget* window) {
    const QScreen* screen = screenOf(window);
    if (!screen)
        return 96.0;
    return screen->logicalDotsPerInch() * screen->devicePixelRatio();
}
