// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/X11.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// xcb's replies are malloc'ed; this frees them.
template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;
template <typename Reply> Owned<Reply> owned(Reply* reply) {
    return Owned<Reply>(reply, &std::free);
}

// The atoms of the names, asked for all at once before any answer is awaited.
std::vector<xcb_atom_t> atoms(xcb_connection_t* c, const QStringList& names) {
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (const QString& name : names) {
        const QByteArray latin = name.toLatin1();
        cookies.push_back(xcb_intern_atom(c, 0, uint16_t(latin.size()), latin.constData()));
    }
    std::vector<xcb_atom_t> result;
    for (const xcb_intern_atom_cookie_t& cookie : cookies) {
        const auto reply = owned(xcb_intern_atom_reply(c, cookie, nullptr));
        result.push_back(reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE));
    }
    return result;
}

xcb_window_t root(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// _NET_FRAME_EXTENTS as it stands on the window: left, right, top, bottom.
std::optional<QMargins> frameExtents(xcb_connection_t* c, xcb_window_t window, xcb_atom_t atom) {
    const auto reply = owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto* v = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

// Sees the property change that answers a request, among the events Qt reads.
class PropertyWatch : public QAbstractNativeEventFilter {
public:
    PropertyWatch(xcb_window_t window, xcb_atom_t atom) : window(window), atom(atom) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~PropertyWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY) {
            const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
            seen = seen || (notify->window == window && notify->atom == atom);
        }
        return false;
    }

    bool seen = false;

private:
    xcb_window_t window;
    xcb_atom_t atom;
};

} // namespace

bool X11::available() {
    return connection() != nullptr;
}

void X11::roundTrip() {
    if (xcb_connection_t* c = connection())
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

namespace {

// Whether the window manager says it handles the request, in _NET_SUPPORTED.
bool supported(xcb_connection_t* c, xcb_atom_t supportedAtom, xcb_atom_t request) {
    const auto reply = owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root(c), supportedAtom, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto* list = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(list, list + count, request) != list + count;
}

// Asks the window manager for the frame it would put round the window and
// waits for its answer, a change of the window's _NET_FRAME_EXTENTS. Without
// a window manager that handles the request, asks nothing.
bool askFrameExtents(xcb_connection_t* c, xcb_window_t window, int timeoutMs) {
    const std::vector<xcb_atom_t> atom =
        atoms(c, {QStringLiteral("_NET_REQUEST_FRAME_EXTENTS"),
                  QStringLiteral("_NET_FRAME_EXTENTS"), QStringLiteral("_NET_SUPPORTED")});
    if (!supported(c, atom[2], atom[0]))
        return false;
    PropertyWatch watch(window, atom[1]);
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = atom[0];
    xcb_send_event(c, 0, root(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(c);
    const QDeadlineTimer deadline(timeoutMs);
    while (!watch.seen && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                            QEventLoop::WaitForMoreEvents,
                                        int(std::max<qint64>(1, deadline.remainingTime())));
    return watch.seen;
}

} // namespace

QMargins X11::requestFrameExtents(QWidget* window, int timeoutMs) {
    xcb_connection_t* c = connection();
    if (!c)
        return {};
    const xcb_window_t id = xcb_window_t(window->winId());
    if (!askFrameExtents(c, id, timeoutMs))
        return {};
    const xcb_atom_t extents = atoms(c, {QStringLiteral("_NET_FRAME_EXTENTS")})[0];
    return frameExtents(c, id, extents).value_or(QMargins());
}

bool X11::syncWithWindowManager(int timeoutMs) {
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    // A window that is never shown, which the window manager answers for
    // however busy it is with the shown ones.
    static const xcb_window_t probe = [c] {
        const xcb_window_t id = xcb_generate_id(c);
        const quint32 events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, id, root(c), -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        return id;
    }();
    return askFrameExtents(c, probe, timeoutMs);
}

QRect X11::frameRect(QWidget* window, bool clientOnly) {
    xcb_connection_t* c = connection();
    if (!c)
        return {};
    const xcb_window_t id = xcb_window_t(window->winId());
    const auto geometry = owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
    const auto origin = owned(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, id, root(c), 0, 0), nullptr));
    if (!geometry || !origin)
        return {};
    const QRect client(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    if (clientOnly)
        return client;
    const xcb_atom_t extents = atoms(c, {QStringLiteral("_NET_FRAME_EXTENTS")})[0];
    return client.marginsAdded(frameExtents(c, id, extents).value_or(QMargins()));
}

QImage X11::grabScreen(const QRect& rect) {
    xcb_connection_t* c = connection();
    if (!c || rect.isEmpty())
        return {};
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const QRect onScreen = rect & QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    QImage image(rect.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    if (onScreen.isEmpty())
        return image;
    const auto reply = owned(xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, int16_t(onScreen.x()),
                      int16_t(onScreen.y()), uint16_t(onScreen.width()),
                      uint16_t(onScreen.height()), ~0u),
        nullptr));
    // Depth 24 and 32 come as four bytes a pixel, blue first: Qt's RGB32.
    const int stride = onScreen.width() * 4;
    if (!reply || (reply->depth != 24 && reply->depth != 32) ||
        xcb_get_image_data_length(reply.get()) < stride * onScreen.height())
        return {};
    const QImage pixels(xcb_get_image_data(reply.get()), onScreen.width(), onScreen.height(),
                        stride, QImage::Format_RGB32);
    QPainter(&image).drawImage(onScreen.topLeft() - rect.topLeft(), pixels);
    return image;
}

void X11::addStates(QWidget* window, const QStringList& states) {
    xcb_connection_t* c = connection();
    if (!c)
        return;
    const std::vector<xcb_atom_t> atom =
        atoms(c, QStringList{QStringLiteral("_NET_WM_STATE")} + states);
    // Qt merges its own states into the ones already on an unmapped window
    // when it maps it, so these stay.
    xcb_change_property(c, XCB_PROP_MODE_APPEND, xcb_window_t(window->winId()), atom[0],
                        XCB_ATOM_ATOM, 32, uint32_t(atom.size() - 1), atom.data() + 1);
    xcb_flush(c);
}
