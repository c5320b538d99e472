// SPDX-License-Identifier: GPL-3.0-or-later
// What sway tells of an X window on its XWayland, asked on its socket
// (`swaymsg -t get_tree`): the node of its tree that holds the window, whether
// it floats, and its frame on the screen. sway sets no _NET_FRAME_EXTENTS, so
// the X tools cannot tell the frame.
#pragma once

#include "XTools.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace SwayTree {

// The node that holds the X window, from sway's whole tree; empty while sway
// has not taken the window in.
inline QJsonObject node(const QString& socket, WId window) {
    const QString tree = XTools::run("swaymsg", {"-s", socket, "-r", "-t", "get_tree"});
    QList<QJsonObject> todo{QJsonDocument::fromJson(tree.toUtf8()).object()};
    while (!todo.isEmpty()) {
        const QJsonObject node = todo.takeLast();
        if (node.value("window").toInteger() == qint64(window))
            return node;
        for (const char* children : {"nodes", "floating_nodes"})
            for (const QJsonValue& child : node.value(children).toArray())
                todo << child.toObject();
    }
    return {};
}

inline QRect rect(const QJsonValue& value) {
    const QJsonObject r = value.toObject();
    return {r.value("x").toInt(), r.value("y").toInt(), r.value("width").toInt(),
            r.value("height").toInt()};
}

// The frame on the screen: the container with its border, and the title bar
// above it, which sway tells apart (deco_rect) for a floating window.
inline QRect frame(const QJsonObject& node) {
    return rect(node.value("rect")) | rect(node.value("deco_rect"));
}

inline bool floats(const QJsonObject& node) {
    return node.value("type").toString() == "floating_con";
}

} // namespace SwayTree
