// SPDX-License-Identifier: GPL-3.0-or-later
// What the program asks of an X11 display and its window manager: the
// server's round trip, a window's frame as the window manager draws it, the
// screen's pixels, and window states. Everything works in the screen's own
// (device) pixels, so nothing is rounded through Qt's logical ones.
//
// On any other windowing system (Wayland, the offscreen platform) available()
// is false and every function does nothing and returns an empty result. It
// knows nothing of the chart.
#pragma once

#include <QImage>
#include <QMargins>
#include <QRect>
#include <QStringList>

class QWidget;

namespace X11 {

bool available();

// Returns once the X server has handled every request sent before.
void roundTrip();

// The frame the window manager puts round the window, in device pixels:
// asked with _NET_REQUEST_FRAME_EXTENTS, which a window manager answers also
// for a window not yet shown, and awaited for at most timeoutMs. Empty when
// no window manager answers or none says it would (in _NET_SUPPORTED).
QMargins requestFrameExtents(QWidget* window, int timeoutMs);

// Returns once the window manager has handled every event that the requests
// sent before caused it (a window unmapped, a frame exposed): its answer to a
// request about a window of the program's own, which it handles in turn, is
// awaited for at most timeoutMs. False when no window manager answered.
bool syncWithWindowManager(int timeoutMs);

// The window's frame (or, with clientOnly, its client area) on the screen,
// in device pixels.
QRect frameRect(QWidget* window, bool clientOnly);

// The screen's pixels in rect (device pixels); black where rect lies off
// the screen.
QImage grabScreen(const QRect& rect);

// Adds the _NET_WM_STATE names to a window that is not shown yet.
void addStates(QWidget* window, const QStringList& states);

} // namespace X11
