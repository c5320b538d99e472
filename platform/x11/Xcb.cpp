// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/Xcb.h"

#include <QGuiApplication>
#include <QHash>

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
    for (const auto& [name, cookie] : asked) {
        const auto reply = owned(xcb_intern_atom_reply(c, cookie, nullptr));
        if (reply)
            known.insert(name, reply->atom);
    }
    std::vector<xcb_atom_t> result;
    for (const QString& name : names)
        result.push_back(known.value(name, XCB_ATOM_NONE));
    return result;
}

std::optional<QMargins> Xcb::frameExtents(xcb_connection_t* c, xcb_window_t window,
                                          xcb_atom_t atom) {
    const auto reply = owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto* v = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}
