#include "platform/ScreenGrab.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace {

bool screenIsReadable() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

QScreen* screenOf(const QWidget* window) {
    QScreen* screen = window->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

QImage ScreenGrab::grab(QWidget* window, bool clientOnly, int left, int top, int width,
                        int height) {
    if (!window || width <= 0 || height <= 0)
        return {};
    if (!screenIsReadable()) {
        const QRect area(left, top, width, height);
        return window->grab(area.intersected(window->rect())).toImage();
    }
    QScreen* screen = screenOf(window);
    if (!screen)
        return {};
    const QPoint origin =
        clientOnly ? window->mapToGlobal(QPoint(0, 0)) : window->frameGeometry().topLeft();
    const QRect area(origin + QPoint(left, top) - screen->geometry().topLeft(),
                     QSize(width, height));
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

double ScreenGrab::dotsPerInch(const QWidget* window) {
    const QScreen* screen = screenOf(window);
    if (!screen)
        return 96.0;
    return screen->logicalDotsPerInch() * screen->devicePixelRatio();
}

void ScreenGrab::settle(QWidget* window) {
    if (!screenIsReadable())
        return;
    // Another process draws the frame, so there is nothing to wait on but time.
    QDeadlineTimer deadline(150);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    window->repaint();
}
