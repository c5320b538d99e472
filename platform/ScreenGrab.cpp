// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ScreenGrab.h"

#include "platform/Log.h"
#include "platform/X11.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

QScreen* screenOf(const QWidget* window) {
    QScreen* screen = window->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

QSize ScreenGrab::frameSize(QWidget* window) {
    if (X11::available())
        return X11::frameRect(window, false).size();
    return (QSizeF(window->size()) * window->devicePixelRatio()).toSize();
}

QImage ScreenGrab::grab(QWidget* window, bool clientOnly, int left, int top, int width,
                        int height) {
    if (!window || width <= 0 || height <= 0)
        return {};
    const QRect part(left, top, width, height);
    if (!X11::available())
        return window->grab().toImage().copy(part);
    const QRect area = X11::frameRect(window, clientOnly);
    if (area.isEmpty())
        return {};
    return X11::grabScreen(part.translated(area.topLeft()));
}

double ScreenGrab::dotsPerInch(const QWidget* window) {
    const QScreen* screen = screenOf(window);
    if (!screen)
        return 96.0;
    return screen->logicalDotsPerInch() * screen->devicePixelRatio();
}

void ScreenGrab::settle(QWidget* window, int timeoutMs) {
    if (!X11::available())
        return;
    // A closed dialog's window stays on the screen until the window manager
    // has taken its frame away.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const bool unmapped = X11::syncWithWindowManager(timeoutMs);
    // What it covered is painted again at once, not at the next idle moment,
    // and the server has the pixels when it answers the round trip.
    window->repaint();
    X11::roundTrip();
    // The window manager redraws its own frame where the dialog lay.
    if (!unmapped || !X11::syncWithWindowManager(timeoutMs))
        qCInfo(logCapture,
               "no window manager answered within %d ms; the picture may show "
               "what was on the screen a moment before",
               timeoutMs);
}
