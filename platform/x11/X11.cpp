// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/X11.h"

#include "platform/x11/Xcb.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHash>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

using Xcb::atoms;
using Xcb::connection;
using Xcb::frameExtents;
using Xcb::owned;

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

namespace {

xcb_window_t root(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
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
