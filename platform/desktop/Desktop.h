// SPDX-License-Identifier: GPL-3.0-or-later
// What the program asks of the desktop it runs on: the screen's size, the
// program's own directory, where a window may go and the frame it will get,
// a frame with a close box only, keeping a window out of the taskbar, and a
// plain message box. Nothing here knows of the chart.
#pragma once

#include <QMargins>
#include <QSizeF>
#include <QString>
#include <functional>

class QWidget;

namespace Desktop {

// Picks the windowing system before the application starts. In a Wayland
// session that also runs XWayland the program runs on X11, where the
// compositor frames it with a close box only and the print shows the
// window's own pixels; a Wayland program would draw its own title bar, with
// buttons the chart does not have. QT_QPA_PLATFORM, when set, decides
// instead, and a session without an X server stays on Wayland.
void choosePlatform();

// The size of the primary screen in twips.
QSizeF screenSizeTwips();

// The directory that holds the running executable.
QString programDirectory();

// False where the compositor places every window itself and a program cannot
// (Wayland): a position the program sets would be ignored.
bool placesWindows();

// The frame the window manager will put round a window that is not shown yet,
// in logical pixels; none where no window manager tells it before the window
// is shown. A window whose client area is placed inside this frame, where the
// whole frame fits, opens there at once. The window manager is asked at once
// and its answer awaited when the function returned is called: ask before
// other work and collect after it, and the wait overlaps the work. Ask once
// the window's flags, title and size are set, which the frame depends on.
std::function<QMargins()> askFrameMargins(QWidget* window);

// Asks the window manager for a frame with a title bar and a close box only,
// which the user can move but not resize, minimise or maximise; window
// managers that honour such hints draw it so. Call it once the window's flags
// are final.
void askCloseBoxOnly(QWidget* window);

// Shows the window by calling show, and has the window manager place the
// frame so that its centre is where the client area's centre is: for a
// window manager that does not tell the frame before the window is shown,
// the frame opens centred on a client area placed there, without a jump.
// Where the compositor places windows itself, it only calls show.
void showPlacedByCentre(QWidget* window, const std::function<void()>& show);

// Asks the window manager to leave the window out of the taskbar and pager.
// Call it once the window's flags are final and before it is first shown; on
// a windowing system without that notion it does nothing.
void keepOutOfTaskbar(QWidget* window);

// Tells screen readers that the top-level window is the program's main
// window (a frame), not a filler of some other window.
void exposeAsMainWindow(QWidget* window);

// A modal message with an OK button only and no icon, captioned "vorrel".
void showMessage(QWidget* owner, const QString& text);

} // namespace Desktop
