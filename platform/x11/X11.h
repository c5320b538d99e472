// SPDX-License-Identifier: GPL-3.0-or-later
// What the program asks of an X11 display and its window manager: the
// server's round trip, a window's frame as the window manager draws it, and
// window states. Everything works in the screen's own (device) pixels, so
// nothing is rounded through Qt's logical ones. The pixels themselves are
// X11Pixels.h's.
//
// On any other windowing system (Wayland, the offscreen platform) available()
// is false and every function does nothing and returns an empty result. It
// knows nothing of the chart.
#pragma once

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
// for a window not yet shown. The question goes at once; the function
// returned awaits the answer, for at most timeoutMs, so that the program can
// work meanwhile. Empty when no window manager answers or none says it would
// (in _NET_SUPPORTED).
std::function<QMargins()> requestFrameExtents(QWidget* window, int timeoutMs);

// How a window manager took a question: it answered, there is none that
// handles such questions (or none runs: one that ended without a word leaves
// its _NET_SUPPORTING_WM_CHECK behind, naming a window that is gone), or one
// that runs kept silent.
enum class WindowManager { Answered, Absent, Silent };

// Returns once the window manager has handled every event that the requests
// sent before caused it (a window unmapped, a frame exposed): it is asked to
// move a hidden window of the program's own, which every window manager
// carries out in turn, and the server at once where none runs. The answer is
// awaited for at most timeoutMs, asleep until an event comes.
WindowManager syncWithWindowManager(int timeoutMs);

// The window's frame (or, with clientOnly, its client area) on the screen,
// in device pixels.
QRect frameRect(QWidget* window, bool clientOnly);

// The name the running window manager gives itself (_NET_WM_NAME on its
// check window, "KWin", "Mutter"...); empty where none runs.
QString windowManagerName();

// Whether a compositing manager draws the screen (it owns the first
// screen's _NET_WM_CM_S0 selection).
bool composited();

// Whether the window manager names the window as the active one.
bool isActive(QWidget* window);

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
