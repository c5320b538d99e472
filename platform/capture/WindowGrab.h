// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the picture of a window as it looks on the screen, from the window's
// own pixels.
//
// On X11 the picture is the whole window with the window manager's title bar
// and border, in the screen's own pixels, at any scale. The server keeps the
// frame's pixels off the screen (the Composite extension), so nothing that
// covers the window, no part past the screen's edge and no dialog still fading
// out under a compositing manager comes into it. What of the frame is see-
// through (the rounded corners of a title bar) is white, as paper: alpha in
// the frame's pixels, and the corners mutter and muffin round in their
// compositors over a frame without alpha. Under KWin with compositing, which
// draws the title bar in the compositor and not into the frame, the picture
// is KWin's own, from its screenshot service; where KWin will not give it,
// the client area alone. So too where the window manager draws the frame
// apart from the window, in no window of its own round it (compiz,
// Enlightenment).
// A server without the Composite extension leaves only the screen to read,
// with whatever lies over the window. Where a program cannot reach the frame
// at all (Wayland, the offscreen platform) the window draws its own client
// area instead, and that is all the picture holds. Where it falls back (a
// frame it cannot read, KWin giving no picture, a server without Composite)
// it says why in the log.
//
// It does not print, and keeps nothing between pictures.
#pragma once

#include <QImage>

class QWidget;

namespace WindowGrab {

// The size of the window's picture: its frame on X11, else its client area,
// in the screen's pixels.
QSize frameSize(QWidget* window);

// How long the capture waits for the window manager to answer. It answers
// within milliseconds as a rule, but mutter busy compositing on a loaded
// machine was seen to take more than 100 ms; the bound is for one that never
// answers (it hangs, or is stopped), so that Print gives up then instead of
// waiting for ever.
constexpr int windowManagerTimeoutMs = 2000;

// Brings the window's pixels up to date for a picture: a dialog that has
// just closed over it has let it go (the window manager has taken the
// dialog's frame away and given the window back its focus), the window has
// painted all of itself, and the window manager has drawn its frame. Each
// wait on the window manager lasts timeoutMs at most. False, with the reason
// logged, when a window manager kept silent: no picture should then be taken.
bool settle(QWidget* window, int timeoutMs = windowManagerTimeoutMs);

// The part of the window (its client area when clientOnly, else the whole
// window with its frame) that starts at left, top and is width x height
// pixels of the screen; the client area alone where the desktop keeps the
// frame from the program. A null image, with the reason logged, when nothing
// could be read. The first picture of a frame waits for it to be drawn in
// full: two answers of the window manager, each within
// windowManagerTimeoutMs.
QImage grab(QWidget* window, bool clientOnly, int left, int top, int width, int height);

// The screen's dots per inch for the pixels of an image from grab().
double dotsPerInch(const QWidget* window);

} // namespace WindowGrab
