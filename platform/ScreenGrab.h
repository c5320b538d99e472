// SPDX-License-Identifier: GPL-3.0-or-later
// Reads what the screen shows of a window.
//
// On X11 the whole window is read from the screen over its frame, so the
// window manager's title bar and border are in the image, in the screen's
// own pixels: at any scale the image is exactly the frame's pixels. Where a
// program cannot read the screen (Wayland, the offscreen platform) the window
// draws its own client area instead, and that is all the image holds.
#pragma once

#include <QImage>

class QWidget;

namespace ScreenGrab {

// The size of the window's image: its frame on X11, else its client area, in
// the screen's pixels.
QSize frameSize(QWidget* window);

// The part of the window (its client area when clientOnly, else the whole
// window with its frame) that starts at left, top and is width x height
// pixels of the screen. A null image when nothing could be read.
QImage grab(QWidget* window, bool clientOnly, int left, int top, int width, int height);

// The screen's dots per inch for the pixels of an image from grab().
double dotsPerInch(const QWidget* window);

// Returns once the screen shows the window itself again where a dialog that
// has just closed covered it: the window manager has taken the dialog's frame
// away, the window has painted what it covered, and the window manager has
// redrawn its own frame. Each wait on the window manager lasts timeoutMs at
// most, for one that never answers.
void settle(QWidget* window, int timeoutMs = 100);

} // namespace ScreenGrab
