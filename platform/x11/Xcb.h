// SPDX-License-Identifier: GPL-3.0-or-later
// What the X11 modules (X11.cpp, X11Pixels.cpp) share of the X server: Qt's
// own connection to it, replies freed as they go out of scope, atoms by
// name, and a window's frame extents. It brings in xcb's header, so nothing
// above the X11 modules includes it.
#pragma once

#include <QMargins>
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

} // namespace Xcb
