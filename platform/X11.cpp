// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/X11.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <functional>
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

// The atoms of the names, asked for all at once before any answer is awaited,
// and each only once: an atom stands as long as the server.
std::vector<xcb_atom_t> atoms(xcb_connection_t* c, const QStringList& names) {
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

// Waits for the first event that the test picks, among the events Qt reads,
// for at most timeoutMs: the thread sleeps until an event or the time comes.
// Watching starts when it is made, so that an answer to a request sent after
// it cannot be missed.
class EventWait : public QAbstractNativeEventFilter {
public:
    explicit EventWait(std::function<bool(const xcb_generic_event_t*)> test)
        : test(std::move(test)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~EventWait() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (!seen && type == "xcb_generic_event_t" &&
            test(static_cast<const xcb_generic_event_t*>(message))) {
            seen = true;
            loop.quit();
        }
        return false;
    }

    bool wait(int timeoutMs) {
        if (seen)
            return true;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(timeoutMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        return seen;
    }

private:
    std::function<bool(const xcb_generic_event_t*)> test;
    QEventLoop loop;
    bool seen = false;
};

uint8_t eventType(const xcb_generic_event_t* event) {
    return event->response_type & ~0x80;
}

// The window a window manager that runs names as its own in
// _NET_SUPPORTING_WM_CHECK, on the root window and on itself. A window
// manager that ended without a word leaves the root's property behind,
// naming a window that is gone or no longer names itself: none then.
xcb_window_t liveWindowManager(xcb_connection_t* c) {
    const xcb_atom_t check = atoms(c, {QStringLiteral("_NET_SUPPORTING_WM_CHECK")})[0];
    const auto named = [c, check](xcb_window_t window) -> xcb_window_t {
        const auto reply = owned(xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4)
            return xcb_window_t(XCB_WINDOW_NONE);
        return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    };
    const xcb_window_t window = named(root(c));
    return window != XCB_WINDOW_NONE && named(window) == window ? window
                                                                : xcb_window_t(XCB_WINDOW_NONE);
}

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

// Asks the window manager for the frame it would put round the window; the
// answer is a change of the window's _NET_FRAME_EXTENTS, watched for from
// before the question goes. Without a window manager that handles the
// request, asks nothing and returns no watch.
std::shared_ptr<EventWait> askFrameExtents(xcb_connection_t* c, xcb_window_t window) {
    const std::vector<xcb_atom_t> atom =
        atoms(c, {QStringLiteral("_NET_REQUEST_FRAME_EXTENTS"),
                  QStringLiteral("_NET_FRAME_EXTENTS"), QStringLiteral("_NET_SUPPORTED")});
    if (liveWindowManager(c) == XCB_WINDOW_NONE || !supported(c, atom[2], atom[0]))
        return nullptr;
    const xcb_atom_t extents = atom[1];
    auto answer = std::make_shared<EventWait>([window, extents](const xcb_generic_event_t* event) {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        return eventType(event) == XCB_PROPERTY_NOTIFY && notify->window == window &&
               notify->atom == extents;
    });
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = atom[0];
    xcb_send_event(c, 0, root(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(c);
    return answer;
}

} // namespace

std::function<QMargins()> X11::requestFrameExtents(QWidget* window, int timeoutMs) {
    xcb_connection_t* c = connection();
    if (!c)
        return [] { return QMargins(); };
    const xcb_window_t id = xcb_window_t(window->winId());
    const std::shared_ptr<EventWait> answer = askFrameExtents(c, id);
    return [c, id, answer, timeoutMs] {
        if (!answer || !answer->wait(timeoutMs))
            return QMargins();
        const xcb_atom_t extents = atoms(c, {QStringLiteral("_NET_FRAME_EXTENTS")})[0];
        return frameExtents(c, id, extents).value_or(QMargins());
    };
}

X11::WindowManager X11::syncWithWindowManager(int timeoutMs) {
    xcb_connection_t* c = connection();
    if (!c)
        return WindowManager::Absent;
    // A window that is never shown. A window manager takes every request to
    // move a window of the root, shown or not, and must carry it out or
    // answer it (ICCCM 4.1.5), in turn with the events before it; where none
    // runs, the server moves the window at once. Each question moves the
    // window to the other of two places, so that every answer is new.
    static const xcb_window_t probe = [c] {
        const xcb_window_t id = xcb_generate_id(c);
        const quint32 events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, id, root(c), -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        return id;
    }();
    static int16_t x = -1;
    const auto ask = [c, timeoutMs] {
        x = x == -1 ? -2 : -1;
        EventWait answer([](const xcb_generic_event_t* event) {
            const auto* notify = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            return eventType(event) == XCB_CONFIGURE_NOTIFY && notify->window == probe &&
                   notify->x == x;
        });
        const quint32 position = quint32(int32_t(x));
        xcb_configure_window(c, probe, XCB_CONFIG_WINDOW_X, &position);
        xcb_flush(c);
        return answer.wait(timeoutMs);
    };
    if (ask())
        return WindowManager::Answered;
    // A window manager that ended before it answered took the question with
    // it; asked again, the server answers where none runs.
    if (liveWindowManager(c) == XCB_WINDOW_NONE && ask())
        return WindowManager::Absent;
    return WindowManager::Silent;
}

QRect X11::frameRect(QWidget* window, bool clientOnly) {
    xcb_connection_t* c = connection();
    if (!c)
        return {};
    const xcb_window_t id = xcb_window_t(window->winId());
    // All asked before any answer is awaited.
    const xcb_get_geometry_cookie_t geometryAsked = xcb_get_geometry(c, id);
    const xcb_translate_coordinates_cookie_t originAsked =
        xcb_translate_coordinates(c, id, root(c), 0, 0);
    const auto geometry = owned(xcb_get_geometry_reply(c, geometryAsked, nullptr));
    const auto origin = owned(xcb_translate_coordinates_reply(c, originAsked, nullptr));
    if (!geometry || !origin)
        return {};
    const QRect client(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    if (clientOnly)
        return client;
    const xcb_atom_t extents = atoms(c, {QStringLiteral("_NET_FRAME_EXTENTS")})[0];
    return client.marginsAdded(frameExtents(c, id, extents).value_or(QMargins()));
}

namespace {

// How the server lays out a drawable's pixels: bits a pixel, the padding of
// a row, the byte order, and where the visual keeps red, green and blue; the
// bits of the depth that no colour takes are alpha.
struct PixelFormat {
    int bitsPerPixel = 0;
    int rowPad = 0;
    bool mostSignificantFirst = false;
    quint32 red = 0, green = 0, blue = 0, alpha = 0;
};

std::optional<PixelFormat> pixelFormat(xcb_connection_t* c, uint8_t depth, xcb_visualid_t visual) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    PixelFormat format;
    format.mostSignificantFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == depth) {
            format.bitsPerPixel = it.data->bits_per_pixel;
            format.rowPad = it.data->scanline_pad;
        }
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen))
        for (auto d = xcb_screen_allowed_depths_iterator(screen.data); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == visual && d.data->depth == depth &&
                    v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) {
                    format.red = v.data->red_mask;
                    format.green = v.data->green_mask;
                    format.blue = v.data->blue_mask;
                }
    if (format.red == 0 || format.bitsPerPixel % 8 != 0 || format.bitsPerPixel > 32 ||
        format.rowPad % 8 != 0)
        return std::nullopt;
    const quint32 depthBits = depth >= 32 ? ~0u : (1u << depth) - 1;
    format.alpha = depthBits & ~(format.red | format.green | format.blue);
    return format;
}

// The value of the bits of mask in pixel, scaled to 0..255 and rounded.
int channel(quint32 pixel, quint32 mask) {
    if (mask == 0)
        return 255;
    const int shift = std::countr_zero(mask);
    const quint32 top = mask >> shift;
    return int((((pixel & mask) >> shift) * 255u + top / 2) / top);
}

// The server's pixels as an image: the reply's own bytes where they are laid
// out as Qt's 32-bit formats (0xAARRGGBB in the machine's order), else a
// copy made pixel by pixel through the visual's masks. Premultiplied alpha
// where the depth has some, as the server's pictures keep it.
QImage toImage(xcb_get_image_reply_t* reply, const PixelFormat& format, const QSize& size) {
    const int bytes = format.bitsPerPixel / 8;
    const int stride = (size.width() * format.bitsPerPixel + format.rowPad - 1) / format.rowPad *
                       format.rowPad / 8;
    if (xcb_get_image_data_length(reply) < stride * size.height()) {
        std::free(reply);
        return {};
    }
    const uint8_t* data = xcb_get_image_data(reply);
    const QImage::Format qtFormat =
        format.alpha != 0 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const bool machineOrder = format.mostSignificantFirst == (Q_BYTE_ORDER == Q_BIG_ENDIAN);
    if (bytes == 4 && machineOrder && format.red == 0xff0000 && format.green == 0xff00 &&
        format.blue == 0xff && (format.alpha == 0 || format.alpha == 0xff000000))
        return QImage(data, size.width(), size.height(), stride, qtFormat, &std::free, reply);
    QImage image(size, qtFormat);
    for (int y = 0; y < size.height(); ++y) {
        const uint8_t* in = data + y * stride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x, in += bytes) {
            quint32 pixel = 0;
            for (int i = 0; i < bytes; ++i)
                pixel |= quint32(in[format.mostSignificantFirst ? i : bytes - 1 - i])
                         << (8 * (bytes - 1 - i));
            out[x] = qRgba(channel(pixel, format.red), channel(pixel, format.green),
                           channel(pixel, format.blue), channel(pixel, format.alpha));
        }
    }
    std::free(reply);
    return image;
}

// The pixels of a drawable (the screen's root window, a window's pixmap) of
// the visual in rect, where the drawable covers bounds: black where rect lies
// past them. Null when the server gave no pixels or in a format that is not
// true colour.
QImage readDrawable(xcb_connection_t* c, xcb_drawable_t drawable, xcb_visualid_t visual,
                    const QRect& rect, const QRect& bounds) {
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
    if (!reply)
        return {};
    const std::optional<PixelFormat> format = pixelFormat(c, reply->depth, visual);
    if (!format) {
        std::free(reply);
        return {};
    }
    const QImage image = toImage(reply, *format, inside.size());
    if (inside == rect || image.isNull())
        return image;
    QImage whole(rect.size(), image.format());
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
    return readDrawable(c, screen->root, screen->root_visual, rect,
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
    // The server keeps them until the frame goes, and counts every request:
    // each would have to be undone. So the frame is asked for once, and a new
    // one (the window manager framed the window again) once more, the old
    // one let go if it is still there.
    static xcb_window_t kept = XCB_WINDOW_NONE;
    if (frame == kept)
        return Keeping::Kept;
    if (kept != XCB_WINDOW_NONE)
        std::free(xcb_request_check(
            c, xcb_composite_unredirect_window_checked(c, kept, XCB_COMPOSITE_REDIRECT_AUTOMATIC)));
    kept = XCB_WINDOW_NONE;
    const auto refused = owned(xcb_request_check(
        c, xcb_composite_redirect_window_checked(c, frame, XCB_COMPOSITE_REDIRECT_AUTOMATIC)));
    // Refused for access, the frame is kept already: a compositing manager
    // has asked to draw it itself.
    if (!refused || refused->error_code == XCB_ACCESS)
        kept = frame;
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
    if (frame == XCB_WINDOW_NONE) {
        *error = QStringLiteral("the window or its frame is gone");
        return {};
    }
    // The pixmap is named first, so that its size and the frame's visual are
    // those of the pixels read, whatever the window manager does meanwhile.
    const xcb_pixmap_t pixels = xcb_generate_id(c);
    if (const auto refused = owned(
            xcb_request_check(c, xcb_composite_name_window_pixmap_checked(c, frame, pixels)))) {
        *error = QStringLiteral("the X server keeps no pixels of the frame (X error %1)")
                     .arg(refused->error_code);
        return {};
    }
    // All asked before any answer is awaited.
    const xcb_get_geometry_cookie_t pixmapAsked = xcb_get_geometry(c, pixels);
    const xcb_get_geometry_cookie_t frameAsked = xcb_get_geometry(c, frame);
    const xcb_get_window_attributes_cookie_t attributesAsked = xcb_get_window_attributes(c, frame);
    const xcb_get_geometry_cookie_t clientAsked = xcb_get_geometry(c, id);
    const xcb_translate_coordinates_cookie_t originAsked =
        xcb_translate_coordinates(c, id, frame, 0, 0);
    const auto pixmapGeometry = owned(xcb_get_geometry_reply(c, pixmapAsked, nullptr));
    const auto frameGeometry = owned(xcb_get_geometry_reply(c, frameAsked, nullptr));
    const auto attributes = owned(xcb_get_window_attributes_reply(c, attributesAsked, nullptr));
    const auto clientGeometry = owned(xcb_get_geometry_reply(c, clientAsked, nullptr));
    const auto origin = owned(xcb_translate_coordinates_reply(c, originAsked, nullptr));
    QImage image;
    if (!pixmapGeometry || !frameGeometry || !attributes || !clientGeometry || !origin) {
        *error = QStringLiteral("the window or its frame is gone");
    } else {
        // The frame's pixmap holds its border too, so the client area lies
        // the border's width further in than inside the frame.
        const QRect pixmap(0, 0, pixmapGeometry->width, pixmapGeometry->height);
        const int border = frameGeometry->border_width;
        QRect area(origin->dst_x + border, origin->dst_y + border, clientGeometry->width,
                   clientGeometry->height);
        if (!clientOnly) {
            const xcb_atom_t extents = atoms(c, {QStringLiteral("_NET_FRAME_EXTENTS")})[0];
            area = area.marginsAdded(frameExtents(c, id, extents).value_or(QMargins()));
        }
        if (!pixmap.contains(area)) {
            *error = QStringLiteral("the frame the window manager named is not round the window");
        } else {
            image = readDrawable(c, pixels, attributes->visual, part.translated(area.topLeft()),
                                 pixmap);
            if (image.isNull())
                *error = QStringLiteral("the server gave no pixels of the frame");
        }
    }
    xcb_free_pixmap(c, pixels);
    return image;
}

QString X11::windowManagerName() {
    xcb_connection_t* c = connection();
    const xcb_window_t manager = c ? liveWindowManager(c) : xcb_window_t(XCB_WINDOW_NONE);
    if (manager == XCB_WINDOW_NONE)
        return {};
    const std::vector<xcb_atom_t> atom =
        atoms(c, {QStringLiteral("_NET_WM_NAME"), QStringLiteral("UTF8_STRING")});
    const auto reply = owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, manager, atom[0], atom[1], 0, 256), nullptr));
    if (!reply || reply->format != 8)
        return {};
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                             xcb_get_property_value_length(reply.get()));
}

bool X11::composited() {
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    // The program works on the server's first screen, as root() does.
    const xcb_atom_t selection = atoms(c, {QStringLiteral("_NET_WM_CM_S0")})[0];
    const auto owner =
        owned(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

bool X11::isActive(QWidget* window) {
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    const xcb_atom_t active = atoms(c, {QStringLiteral("_NET_ACTIVE_WINDOW")})[0];
    const auto reply = owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root(c), active, XCB_ATOM_WINDOW, 0, 1), nullptr));
    return reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 4 &&
           *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get())) ==
               xcb_window_t(window->winId());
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
