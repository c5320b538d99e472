// SPDX-License-Identifier: GPL-3.0-or-later
// What the program asks of an X11 display and its window manager: the
// server's round trip, a window's frame as the window manager draws it, the
// window's own pixels and the screen's, and window states. Everything works
// in the screen's own (device) pixels, so nothing is rounded through Qt's
// logical ones.
//
// On any other windowing system (Wayland, the offscreen platform) available()
// is false and every function does nothing and returns an empty result. It
// knows nothing of the chart.
#pragma once

#include <QImage>
#include <QMargins>
#include <QRect>
#include <QStringList>
#include <functional>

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

// How a window manager took a question: it answered, there is none that
// handles such questions, or one that says it does kept silent.
enum class WindowManager { Answered, Absent, Silent };

// Returns once the window manager has handled every event that the requests
// sent before caused it (a window unmapped, a frame exposed): its answer to a
// request about a window of the program's own, which it handles in turn, is
// awaited for at most timeoutMs.
WindowManager syncWithWindowManager(int timeoutMs);

// The window's frame (or, with clientOnly, its client area) on the screen,
// in device pixels.
QRect frameRect(QWidget* window, bool clientOnly);

// The screen's pixels in rect (device pixels); black where rect lies off
// the screen.
QImage grabScreen(const QRect& rect);

// Whether the server can keep a window's pixels off the screen (the
// Composite extension).
bool keepsWindowPixels();

// Asks the server to keep the pixels of the window's frame, the top-level
// window that holds it, off the screen from now on: whatever covers the
// frame or lies past the screen's edge is then still drawn, into the frame's
// own pixmap. Under a compositing manager the server keeps them already.
// Started tells that this call started it: the frame is then exposed, and
// the program and the window manager draw all of it again. Failed, with the
// reason in error, when the window is gone or the server refuses.
enum class Keeping { Kept, Started, Failed };
Keeping keepPixels(QWidget* window, QString* error);

// The window's own pixels in part (device pixels, counted from the top-left
// corner of its frame or, with clientOnly, of its client area), read from the
// pixmap that keepPixels() had the server keep: the frame as the window
// manager drew it and the client area as the program drew it, with nothing of
// other windows. Black where part lies past the frame. A null image, with the
// reason in error, when the frame is gone, is not the one the window manager
// named round the window, or is not kept.
QImage windowPixels(QWidget* window, bool clientOnly, const QRect& part, QString* error);

// Adds the _NET_WM_STATE names to a window that is not shown yet.
void addStates(QWidget* window, const QStringList& states);

// Asks for a title bar, a border and a close box and nothing else, in the
// Motif hints that window managers read: the window can be moved and closed
// only. Qt writes its own hints whenever the window's flags change; call it
// once they are final.
void askCloseBoxOnly(QWidget* window);

// Runs map, which maps the window, with the X server held for this program
// alone, and then asks the window manager to place the frame by its centre
// (ICCCM's CenterGravity): the frame's centre goes where the client area's
// centre is now. Qt writes the window's WM_NORMAL_HINTS, with a gravity of
// its own, right before it maps the window; the window manager, held until
// the server is let go, reads these instead. Where it placed the frame by
// its corner all the same, the window asks once more when it is framed.
void mapPlacedByCentre(QWidget* window, const std::function<void()>& map);

} // namespace X11
