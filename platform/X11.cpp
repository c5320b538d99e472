// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/X11.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>
#include <xcb/composite.h>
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
X11::WindowManager askFrameExtents(xcb_connection_t* c, xcb_window_t window, int timeoutMs) {
    const std::vector<xcb_atom_t> atom =
        atoms(c, {QStringLiteral("_NET_REQUEST_FRAME_EXTENTS"),
                  QStringLiteral("_NET_FRAME_EXTENTS"), QStringLiteral("_NET_SUPPORTED")});
    if (!supported(c, atom[2], atom[0]))
        return X11::WindowManager::Absent;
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
    return watch.seen ? X11::WindowManager::Answered : X11::WindowManager::Silent;
}

} // namespace

QMargins X11::requestFrameExtents(QWidget* window, int timeoutMs) {
    xcb_connection_t* c = connection();
    if (!c)
        return {};
    const xcb_window_t id = xcb_window_t(window->winId());
    if (askFrameExtents(c, id, timeoutMs) != WindowManager::Answered)
        return {};
    const xcb_atom_t extents = atoms(c, {QStringLiteral("_NET_FRAME_EXTENTS")})[0];
    return frameExtents(c, id, extents).value_or(QMargins());
}

X11::WindowManager X11::syncWithWindowManager(int timeoutMs) {
    xcb_connection_t* c = connection();
    if (!c)
        return WindowManager::Absent;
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

namespace {

// The pixels of a drawable (the screen's root window, a window's pixmap) in
// rect, where the drawable covers bounds: black where rect lies past them. The
// server's reply is the image where rect lies inside them, with no copy. Null
// when the server gave no pixels.
QImage readDrawable(xcb_connection_t* c, xcb_drawable_t drawable, const QRect& rect,
                    const QRect& bounds) {
    const QRect inside = rect & bounds;
    if (inside.isEmpty()) {
        QImage black(rect.size(), QImage::Format_RGB32);
        black.fill(Qt::black);
        return black;
    }
    xcb_generic_error_t* error = nullptr;
    xcb_get_image_reply_t* reply =
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable,
                                          int16_t(inside.x()), int16_t(inside.y()),
                                          uint16_t(inside.width()), uint16_t(inside.height()), ~0u),
                            &error);
    std::free(error);
    // Depth 24 and 32 come as four bytes a pixel, blue first: Qt's RGB32.
    const int stride = inside.width() * 4;
    if (!reply || (reply->depth != 24 && reply->depth != 32) ||
        xcb_get_image_data_length(reply) < stride * inside.height()) {
        std::free(reply);
        return {};
    }
    // The reply's own bytes are the image, freed with it.
    const QImage image(xcb_get_image_data(reply), inside.width(), inside.height(), stride,
                       QImage::Format_RGB32, &std::free, reply);
    if (inside == rect)
        return image;
    QImage whole(rect.size(), QImage::Format_RGB32);
    whole.fill(Qt::black);
    QPainter(&whole).drawImage(inside.topLeft() - rect.topLeft(), image);
    return whole;
}

} // namespace

QImage X11::grabScreen(const QRect& rect) {
    xcb_connection_t* c = connection();
    if (!c || rect.isEmpty())
        return {};
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return readDrawable(c, screen->root, rect,
                        QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels));
}

namespace {

// The top-level window that holds the window: the window manager's frame
// round it, or the window itself where no window manager reparents it. None
// when the window is gone.
xcb_window_t topLevel(xcb_connection_t* c, xcb_window_t window) {
    for (;;) {
        const auto tree = owned(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
        if (!tree)
            return XCB_WINDOW_NONE;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            return window;
        window = tree->parent;
    }
}

} // namespace

bool X11::keepsWindowPixels() {
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    // The version is asked once, as the extension wants before any use.
    static const bool kept = [c] {
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_composite_id);
        if (!extension || !extension->present)
            return false;
        const auto version = owned(
            xcb_composite_query_version_reply(c, xcb_composite_query_version(c, 0, 4), nullptr));
        // Naming a window's pixmap came with version 0.2.
        return version && (version->major_version > 0 || version->minor_version >= 2);
    }();
    return kept;
}

X11::Keeping X11::keepPixels(QWidget* window, QString* error) {
    xcb_connection_t* c = connection();
    if (!c || !keepsWindowPixels()) {
        *error = QStringLiteral("the X server cannot keep a window's pixels");
        return Keeping::Failed;
    }
    const xcb_window_t frame = topLevel(c, xcb_window_t(window->winId()));
    if (frame == XCB_WINDOW_NONE) {
        *error = QStringLiteral("the window is gone");
        return Keeping::Failed;
    }
    // The server keeps them until the frame goes. It refuses to be asked
    // twice by one program: that refusal means they are kept already.
    const auto refused = owned(xcb_request_check(
        c, xcb_composite_redirect_window_checked(c, frame, XCB_COMPOSITE_REDIRECT_AUTOMATIC)));
    if (!refused)
        return Keeping::Started;
    if (refused->error_code == XCB_ACCESS)
        return Keeping::Kept;
    *error = QStringLiteral("the X server would not keep the frame's pixels (X error %1)")
                 .arg(refused->error_code);
    return Keeping::Failed;
}

QImage X11::windowPixels(QWidget* window, bool clientOnly, const QRect& part, QString* error) {
    xcb_connection_t* c = connection();
    if (!c || part.isEmpty())
        return {};
    const xcb_window_t id = xcb_window_t(window->winId());
    const xcb_window_t frame = topLevel(c, id);
    const auto frameGeometry =
        owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, frame), nullptr));
    const auto clientGeometry = owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
    const auto origin = owned(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, frame, 0, 0), nullptr));
    if (frame == XCB_WINDOW_NONE || !frameGeometry || !clientGeometry || !origin) {
        *error = QStringLiteral("the window or its frame is gone");
        return {};
    }
    // The frame's pixmap holds its border too, so it starts at the border's
    // outer corner.
    const int border = frameGeometry->border_width;
    const QRect pixmap(0, 0, frameGeometry->width + 2 * border, frameGeometry->height + 2 * border);
    QRect area(origin->dst_x + border, origin->dst_y + border, clientGeometry->width,
               clientGeometry->height);
    if (!clientOnly) {
        const xcb_atom_t extents = atoms(c, {QStringLiteral("_NET_FRAME_EXTENTS")})[0];
        area = area.marginsAdded(frameExtents(c, id, extents).value_or(QMargins()));
    }
    if (!pixmap.contains(area)) {
        *error = QStringLiteral("the frame the window manager named is not round the window");
        return {};
    }
    const xcb_pixmap_t pixels = xcb_generate_id(c);
    if (const auto refused = owned(
            xcb_request_check(c, xcb_composite_name_window_pixmap_checked(c, frame, pixels)))) {
        *error = QStringLiteral("the X server keeps no pixels of the frame (X error %1)")
                     .arg(refused->error_code);
        return {};
    }
    const QImage image = readDrawable(c, pixels, part.translated(area.topLeft()), pixmap);
    xcb_free_pixmap(c, pixels);
    if (image.isNull())
        *error = QStringLiteral("the server gave no pixels of the frame");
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

namespace {

// The Motif window manager hints: flags, functions, decorations, input
// mode, status.
constexpr uint32_t motifFunctions = 1 << 0, motifDecorations = 1 << 1;
constexpr uint32_t motifMove = 1 << 2, motifClose = 1 << 5;
constexpr uint32_t motifBorder = 1 << 1, motifTitle = 1 << 3;

// WM_NORMAL_HINTS (ICCCM 4.1.2.3): the flags come first, then the place and
// size (x, y, width, height); the window gravity is the eighteenth field.
constexpr uint32_t userPosition = 1 << 0, programPosition = 1 << 2, gravityGiven = 1 << 9;
constexpr std::size_t flagsField = 0, xField = 1, gravityField = 17, hintsFields = 18;
constexpr uint32_t centerGravity = 5;

// Holds the X server for this program's connection: other programs' requests,
// the window manager's among them, wait until it is let go.
class HeldServer {
public:
    explicit HeldServer(xcb_connection_t* c) : c(c) { xcb_grab_server(c); }
    ~HeldServer() {
        xcb_ungrab_server(c);
        xcb_flush(c);
    }
    HeldServer(const HeldServer&) = delete;
    HeldServer& operator=(const HeldServer&) = delete;

private:
    xcb_connection_t* c;
};

// Asks once more for the frame to be centred on the client area's first
// place, once the window manager has framed the window, where it placed the
// frame by its corner all the same: KWin on XWayland now and then reads the
// hints before the program's last word, the server held or not. The request
// goes through the window manager, which reads the window's gravity anew.
class CentreOnceFramed : public QObject, public QAbstractNativeEventFilter {
public:
    CentreOnceFramed(QWidget* window, xcb_window_t id, const QRect& asked)
        : QObject(window), id(id), asked(asked),
          extents(atoms(connection(), {QStringLiteral("_NET_FRAME_EXTENTS")})[0]) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~CentreOnceFramed() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
        if (done || type != "xcb_generic_event_t" ||
            (notify->response_type & ~0x80) != XCB_PROPERTY_NOTIFY || notify->window != id ||
            notify->atom != extents)
            return false;
        done = true;
        xcb_connection_t* c = connection();
        const auto origin = owned(xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, id, root(c), 0, 0), nullptr));
        const std::optional<QMargins> frame = frameExtents(c, id, extents);
        if (origin && frame) {
            const QRect outer =
                QRect(QPoint(origin->dst_x, origin->dst_y), asked.size()).marginsAdded(*frame);
            // Twice the distance between the centres, in whole pixels.
            const QPoint off = outer.topLeft() * 2 + QPoint(outer.width(), outer.height()) -
                               asked.topLeft() * 2 - QPoint(asked.width(), asked.height());
            if (std::abs(off.x()) > 2 || std::abs(off.y()) > 2) {
                const uint32_t place[] = {uint32_t(asked.x()), uint32_t(asked.y())};
                xcb_configure_window(c, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
                xcb_flush(c);
            }
        }
        deleteLater();
        return false;
    }

private:
    xcb_window_t id;
    QRect asked;
    xcb_atom_t extents;
    bool done = false;
};

} // namespace

void X11::askCloseBoxOnly(QWidget* window) {
    xcb_connection_t* c = connection();
    if (!c)
        return;
    const xcb_atom_t hints = atoms(c, {QStringLiteral("_MOTIF_WM_HINTS")})[0];
    const uint32_t value[5] = {motifFunctions | motifDecorations, motifMove | motifClose,
                               motifBorder | motifTitle, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), hints, hints, 32,
                        5, value);
    xcb_flush(c);
}

void X11::mapPlacedByCentre(QWidget* window, const std::function<void()>& map) {
    xcb_connection_t* c = connection();
    if (!c)
        return map();
    const xcb_window_t id = xcb_window_t(window->winId());
    const HeldServer held(c);
    map();
    // Qt's hints, as it wrote them right now, with the gravity changed.
    const auto reply =
        owned(xcb_get_property_reply(c,
                                     xcb_get_property(c, 0, id, XCB_ATOM_WM_NORMAL_HINTS,
                                                      XCB_ATOM_WM_SIZE_HINTS, 0, hintsFields),
                                     nullptr));
    if (!reply || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != int(hintsFields * 4))
        return;
    std::array<uint32_t, hintsFields> hints;
    std::memcpy(hints.data(), xcb_get_property_value(reply.get()), sizeof hints);
    hints[flagsField] |= userPosition | programPosition | gravityGiven;
    hints[gravityField] = centerGravity;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, uint32_t(hints.size()), hints.data());
    // The client area's place and size, as Qt gave them in the hints.
    new CentreOnceFramed(window, id,
                         QRect(int32_t(hints[xField]), int32_t(hints[xField + 1]),
                               int32_t(hints[xField + 2]), int32_t(hints[xField + 3])));
}
