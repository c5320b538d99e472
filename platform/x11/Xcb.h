// SPDX-License-Identifier: GPL-3.0-or-later
// What the X11 modules (X11.cpp, X11Pixels.cpp) share of the X server: Qt's
// own connection to it, replies freed as they go out of scope, atoms by
// name, a window's frame extents, and where its frame lies. It brings in xcb's header, so nothing
// above the X11 modules includes it.
#pragma once

#include <QMargins>
#include <QRect>
#include <QStringList>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

namespace Xcb {

// The connection of Qt's X11 platform; null on any other platform.
xcb_connection_t* connection();

// xcb's replies are malloc'ed; this frees them.
template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;
template <typename Reply> Owned<Reply> owned(Reply* reply) {
    return Owned<Reply>(reply, &std::free);
}

// The atoms of the names, asked for all at once before any answer is awaited,
// and each only once: an atom stands as long as the server.
std::vector<xcb_atom_t> atoms(xcb_connection_t* c, const QStringList& names);

// _NET_FRAME_EXTENTS as it stands on the window: left, right, top, bottom.
std::optional<QMargins> frameExtents(xcb_connection_t* c, xcb_window_t window, xcb_atom_t atom);

// Where a window and the frame round it lie, counted from the outer top-left
// corner of the top-level window that holds it (the window of the root that
// is, or holds, the window: the one whose pixels the server keeps), border
// included. The frame is the client area grown by _NET_FRAME_EXTENTS; where
// the window manager tells none, the whole top-level window it put round
// the window (i3 tells none). A frame told that lies outside the top-level
// window is drawn apart from the window: compiz does not put the window in a
// frame window, and Enlightenment puts it in one just its size, each drawing
// the title bar in its compositor.
struct FrameLayout {
    xcb_window_t topLevel = XCB_WINDOW_NONE;
    QPoint onScreen; // the top-level window's outer corner on the screen
    QRect bounds;    // the top-level window, border included
    int border = 0;  // the top-level window's border width
    QRect client;
    QRect frame;
    bool frameApart() const { return !bounds.contains(frame); }
};

// Null when the window is gone.
std::optional<FrameLayout> frameLayout(xcb_connection_t* c, xcb_window_t window);

} // namespace Xcb
