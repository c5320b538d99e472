// Reads what the screen shows of a window.
//
// On X11 the whole window is read from the screen over its frame, so the
// window manager's title bar and border are in the image. Where a program
// cannot read the screen (Wayland, the offscreen platform) the window draws
// its own client area instead, and that is all the image holds. On a
// high-DPI screen the image keeps the screen's own pixels.
#pragma once

#include <QImage>

class QWidget;

namespace ScreenGrab {

// The part of the window (its client area when clientOnly, else the whole
// window with its frame) that starts at left, top and is width x height
// logical pixels. A null image when nothing could be read.
QImage grab(QWidget* window, bool clientOnly, int left, int top, int width, int height);

// The screen's dots per inch for the window's pixels in an image from grab().
double dotsPerInch(const QWidget* window);

// Lets the window and the window manager repaint what a closed dialog
// covered, so that a grab shows the window itself.
void settle(QWidget* window);

} // namespace ScreenGrab
