// SPDX-License-Identifier: GPL-3.0-or-later
// The pixels an X11 display shows: the screen's, and a window's own, which
// the server keeps off the screen through the Composite extension. Every
// rectangle is in the screen's own (device) pixels. Only the capture for
// printing reads them.
//
// On any other windowing system every function does nothing and returns an
// empty result, as X11.h's do.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

class QWidget;

namespace X11 {

// The screen's pixels in rect (device pixels), read by the screen's visual;
// black where rect lies off the screen.
QImage grabScreen(const QRect& rect);

// Whether the server can keep a window's pixels off the screen (the
// Composite extension).
bool keepsWindowPixels();

// Asks the server to keep the pixels of the window's frame, the top-level
// window that holds it, off the screen from now on: whatever covers the
// frame or lies past the screen's edge is then still drawn, into the frame's
// own pixmap. The server counts each such request, so a frame is asked for
// once; a new frame round the window once more. Started tells that this call
// started it: the frame is then exposed, and the program and the window
// manager draw all of it again. Failed, with the reason in error, when the
// window is gone or the server refuses.
enum class Keeping { Kept, Started, Failed };
Keeping keepPixels(QWidget* window, QString* error);

// The window's own pixels in part (device pixels, counted from the top-left
// corner of its frame or, with clientOnly, of its client area), read from the
// pixmap that keepPixels() had the server keep, within that pixmap's own
// bounds: the frame as the window manager drew it and the client area as the
// program drew it, with nothing of other windows. Read by the frame's visual
// (its colour masks) and the server's byte order; a frame whose depth has
// alpha gives premultiplied alpha. Black where part lies past the frame. A
// null image, with the reason in error, when the frame is gone or is not
// kept, or when the frame lies apart from the window (Xcb.h's FrameLayout):
// frameApart then tells so, and the client area is still there to read.
QImage windowPixels(QWidget* window, bool clientOnly, const QRect& part, QString* error,
                    bool* frameApart = nullptr);

} // namespace X11
