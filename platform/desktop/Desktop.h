// SPDX-License-Identifier: GPL-3.0-or-later
// What the program asks of the desktop it runs on: the program's own
// directory, a frame with a close box only, keeping a window out of the
// taskbar, and a plain message box. Where the window opens is
// WindowPlacement.h's. Nothing here knows of the chart.
#pragma once

#include <QString>

class QWidget;

namespace Desktop {

// Picks the windowing system before the application starts. In a Wayland
// session that also runs XWayland the program runs on X11, where the
// compositor frames it as it frames X11 windows (with a close box only, or
// with what its window manager offers every window) and the print shows the
// window's own pixels; a Wayland program would draw its own title bar, with
// buttons the chart does not have. QT_QPA_PLATFORM, when set, decides
// instead, and a session without an X server stays on Wayland.
void choosePlatform();

// The directory that holds the running executable.
QString programDirectory();

// Asks the window manager for a frame with a title bar and a close box only,
// which the user can move but not resize, minimise or maximise; window
// managers that honour such hints draw it so. Call it once the window's flags
// are final.
void askCloseBoxOnly(QWidget* window);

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
