// SPDX-License-Identifier: GPL-3.0-or-later
// What the program asks of an X11 display and its window manager: the
// server's round trip, answers awaited, a window's frame as the window
// manager draws it, placing a window by its centre, and window states. Everything works in the
// screen's own (device) pixels, so nothing is rounded through Qt's logical ones. The pixels
// themselves are X11Pixels.h's.
//
// On any other windowing system (Wayland, the offscreen platform) available()
// is false and every function does nothing and returns an empty result. It
// knows nothing of the chart.
#pragma once

#include <QMargins>
#include <QRect>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class QWidget;

namespace X11 {

bool available();

// Returns once the X server has handled every request sent before.
void roundTrip();

// An answer that the program awaits from the X server or the window manager,
// watched for from the moment it is made, so that an answer to a request sent
// after it cannot be missed.
class Answer {
public:
    virtual ~Answer() = default;
    // Where it came among the events Qt read, counting from 1; 0 while it
    // has not come.
    quint64 cameAt() const { return at; }

protected:
    quint64 at = 0;
};

// Waits until the first of the answers (null ones left out) comes, for at
// most timeoutMs, asleep until an event comes, and returns it; null when none
// came in time.
const Answer* awaitFirst(std::initializer_list<const Answer*> answers, int timeoutMs);

// Asks the window manager for the frame it would put round the window, which
// is not shown yet (_NET_REQUEST_FRAME_EXTENTS); the answer is the window's
// _NET_FRAME_EXTENTS, set. Asks nothing and returns null where no window
// manager runs or the one that runs does not list the request in
// _NET_SUPPORTED.
std::unique_ptr<Answer> askFrameExtents(QWidget* window);

// Asks the window manager to move a hidden window of the program's own: a
// window manager takes every request to move a window of the root, shown or
// not, and carries it out in turn with the requests before it; where none
// runs, the server moves it at once. The answer is the move.
std::unique_ptr<Answer> askProbeMoved();

// The window's _NET_FRAME_EXTENTS as they stand, in device pixels; none
// until the window manager sets them.
std::optional<QMargins> frameExtents(QWidget* window);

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
// in device pixels: the client area grown by _NET_FRAME_EXTENTS, or, where
// the window manager tells none, the window it put round the client area.
QRect frameRect(QWidget* window, bool clientOnly);

// The name the running window manager gives itself (_NET_WM_NAME on its
// check window, "KWin", "Mutter"...); empty where none runs.
QString windowManagerName();

// Whether a compositing manager draws the screen (it owns the first
// screen's _NET_WM_CM_S0 selection).
bool composited();

// Whether the window manager names the window as the active one.
bool isActive(QWidget* window);

// Waits, for at most timeoutMs, until the window manager names the window as
// the active one and Qt takes it as active too, handling the program's
// events meanwhile; false where they never did.
bool awaitActive(QWidget* window, int timeoutMs);

// Whether the server's keyboard focus is on the window.
bool hasFocus(QWidget* window);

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
// the server is let go, reads these instead. Returns the client area's place
// and size as Qt gave them in the hints, in device pixels; empty where there
// were none.
QRect mapPlacedByCentre(QWidget* window, const std::function<void()>& map);

// When a window is framed: the window manager sets its _NET_FRAME_EXTENTS,
// or, for one that tells none, maps it inside the frame window it put round
// it, whose place and size are final by then.
enum class Framed { ExtentsSet, MappedInFrame };

// Calls framed once, when the window is framed as when says, while the
// window lives.
void onceFramed(QWidget* window, Framed when, std::function<void()> framed);

// Asks for the window's client area to go to at, in device pixels: the
// request goes through the window manager, which reads the window's gravity
// anew.
void moveClient(QWidget* window, QPoint at);

} // namespace X11
