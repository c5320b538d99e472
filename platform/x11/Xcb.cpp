// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/Xcb.h"

#include <QGuiApplication>
#include <QHash>

// Finds where a window and its frame lie by asking the X server over Qt's own connection, which is
// null without a QGuiApplication or off X11, so callers check it first. frameLayout() climbs to
// the top-level window, then combines geometry replies with the margins frameExtents() reads,
// using an atom from atoms(). The atom cache is static and unlocked, so calls must not overlap
// between threads.
xcb_connection_t* Xcb::connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

std::vector<xcb_atom_t> Xcb::atoms(xcb_connection_t* c, const QStringList& names) {
    static QHash<QString, xcb_atom_t> known;
    std::vector<std::pair<QString, xcb_intern_atom_cookie_t>> asked;
    for (const QString& name : names) {
        if (known.contains(name))
            continue;
        const QByteArray latin = name.toLatin1();
        asked.emplace_back(name, xcb_intern_atom(c, 0, uint16_t(latin.size()), latin.constData()));
    }
    // A failed reply is not cached: the name yields XCB_ATOM_NONE this time and is asked for again
    // next time.
    for (const auto& [name, cookie] : asked) {
        const auto reply = owned(xcb_intern_atom_reply(c, cookie, nullptr));
        if (reply)
            known.insert(name, reply->atom);
    }
    std::vector<xcb_atom_t> result;
    // One atom for each name, in the order given, so callers can index the result by position.
    for (const QString& name : names)
        result.push_back(known.value(name, XCB_ATOM_NONE));
    return result;
}

std::optional<QMargins> Xcb::frameExtents(xcb_connection_t* c, xcb_window_t window,
                                          xcb_atom_t atom) {
    const auto reply = owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    // Four 32-bit values make 16 bytes; an absent, shorter or differently typed property gives no
    // margins.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto* v = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    // QMargins takes left, top, right, bottom, hence the swapped middle indexes.
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

std::optional<Xcb::FrameLayout> Xcb::frameLayout(xcb_connection_t* c, xcb_window_t window) {
    FrameLayout layout;
    for (layout.topLevel = window;;) {
        const auto tree =
            owned(xcb_query_tree_reply(c, xcb_query_tree(c, layout.topLevel), nullptr));
        if (!tree)
            return std::nullopt;
        // A parent of none means the window given is the root itself.
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            break;
        layout.topLevel = tree->parent;
    }
    // All asked before any answer is awaited.
    const xcb_atom_t extentsAtom = atoms(c, {QStringLiteral("_NET_FRAME_EXTENTS")})[0];
    const xcb_get_geometry_cookie_t topAsked = xcb_get_geometry(c, layout.topLevel);
    const xcb_get_geometry_cookie_t clientAsked = xcb_get_geometry(c, window);
    const xcb_translate_coordinates_cookie_t originAsked =
        xcb_translate_coordinates(c, window, layout.topLevel, 0, 0);
    const auto top = owned(xcb_get_geometry_reply(c, topAsked, nullptr));
    const auto client = owned(xcb_get_geometry_reply(c, clientAsked, nullptr));
    const auto origin = owned(xcb_translate_coordinates_reply(c, originAsked, nullptr));
    if (!top || !client || !origin)
        return std::nullopt;
    const int border = layout.border = top->border_width;
    layout.onScreen = QPoint(top->x, top->y);
    // X leaves the border out of width and height: 800 by 600 with a border of 2 gives 804 by 604.
    layout.bounds = QRect(0, 0, top->width + 2 * border, top->height + 2 * border);
    // The translated origin counts from inside the border, so the border is added to count from
    // the outer corner.
    layout.client =
        QRect(origin->dst_x + border, origin->dst_y + border, client->width, client->height);
    const std::optional<QMargins> extents = frameExtents(c, window, extentsAtom);
    // A client at (4, 24) of 800 by 600 with margins 4, 4, 24, 4 gives a frame at (0, 0) of 808 by
    // 628.
    layout.frame = extents                     ? layout.client.marginsAdded(*extents)
                   : layout.topLevel != window ? layout.bounds
                                               : layout.client;
    return layout;
}
