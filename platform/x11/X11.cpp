// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/X11.h"

#include "platform/x11/Xcb.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <utility>

using Xcb::atoms;
using Xcb::connection;
using Xcb::owned;

namespace {

xcb_window_t root(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// An answer that the test picks among the events Qt reads. The answer that
// comes wakes the loop that awaits answers, where one runs.
class EventAnswer final : public X11::Answer, public QAbstractNativeEventFilter {
public:
    explicit EventAnswer(std::function<bool(const xcb_generic_event_t*)> test)
        : test(std::move(test)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~EventAnswer() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (at == 0 && type == "xcb_generic_event_t" &&
            test(static_cast<const xcb_generic_event_t*>(message))) {
            at = ++events;
            if (waking)
                waking->quit();
        }
        return false;
    }

    static inline QEventLoop* waking = nullptr;

private:
    static inline quint64 events = 0;
    std::function<bool(const xcb_generic_event_t*)> test;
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

} // namespace

const X11::Answer* X11::awaitFirst(std::initializer_list<const Answer*> answers, int timeoutMs) {
    const auto first = [&answers] {
        const Answer* first = nullptr;
        for (const Answer* answer : answers)
            if (answer && answer->cameAt() != 0 && (!first || answer->cameAt() < first->cameAt()))
                first = answer;
        return first;
    };
    if (std::none_of(answers.begin(), answers.end(), [](const Answer* a) { return a; }))
        return nullptr;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    QEventLoop* const outer = std::exchange(EventAnswer::waking, &loop);
    // Another answer than these may wake the loop too.
    while (!first() && timer.isActive())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    EventAnswer::waking = outer;
    return first();
}

std::unique_ptr<X11::Answer> X11::askFrameExtents(QWidget* window) {
    xcb_connection_t* c = connection();
    if (!c)
        return nullptr;
    const xcb_window_t id = xcb_window_t(window->winId());
    const std::vector<xcb_atom_t> atom =
        atoms(c, {QStringLiteral("_NET_REQUEST_FRAME_EXTENTS"),
                  QStringLiteral("_NET_FRAME_EXTENTS"), QStringLiteral("_NET_SUPPORTED")});
    if (liveWindowManager(c) == XCB_WINDOW_NONE || !supported(c, atom[2], atom[0]))
        return nullptr;
    const xcb_atom_t extents = atom[1];
    auto answer = std::make_unique<EventAnswer>([id, extents](const xcb_generic_event_t* event) {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        return eventType(event) == XCB_PROPERTY_NOTIFY && notify->window == id &&
               notify->atom == extents;
    });
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = atom[0];
    xcb_send_event(c, 0, root(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(c);
    return answer;
}

std::unique_ptr<X11::Answer> X11::askProbeMoved() {
    xcb_connection_t* c = connection();
    if (!c)
        return nullptr;
    // A window that is never shown. Each question moves it to the other of
    // two places, so that every answer is new.
    static const xcb_window_t probe = [c] {
        const xcb_window_t id = xcb_generate_id(c);
        const quint32 events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, id, root(c), -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        return id;
    }();
    static int16_t x = -1;
    x = x == -1 ? -2 : -1;
    auto answer = std::make_unique<EventAnswer>([x = x](const xcb_generic_event_t* event) {
        const auto* notify = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        return eventType(event) == XCB_CONFIGURE_NOTIFY && notify->window == probe &&
               notify->x == x;
    });
    const quint32 position = quint32(int32_t(x));
    xcb_configure_window(c, probe, XCB_CONFIG_WINDOW_X, &position);
    xcb_flush(c);
    return answer;
}

std::optional<QMargins> X11::frameExtents(QWidget* window) {
    xcb_connection_t* c = connection();
    if (!c)
        return std::nullopt;
    const xcb_atom_t extents = atoms(c, {QStringLiteral("_NET_FRAME_EXTENTS")})[0];
    return Xcb::frameExtents(c, xcb_window_t(window->winId()), extents);
}

X11::WindowManager X11::syncWithWindowManager(int timeoutMs) {
    if (!connection())
        return WindowManager::Absent;
    // ICCCM 4.1.5: a window manager must carry out or answer a request to
    // move a window, in turn with the events before it.
    const auto ask = [timeoutMs] {
        const std::unique_ptr<Answer> moved = askProbeMoved();
        return awaitFirst({moved.get()}, timeoutMs) != nullptr;
    };
    if (ask())
        return WindowManager::Answered;
    // A window manager that ended before it answered took the question with
    // it; asked again, the server answers where none runs.
    if (liveWindowManager(connection()) == XCB_WINDOW_NONE && ask())
        return WindowManager::Absent;
    return WindowManager::Silent;
}

QRect X11::frameRect(QWidget* window, bool clientOnly) {
    xcb_connection_t* c = connection();
    if (!c)
        return {};
    const std::optional<Xcb::FrameLayout> layout =
        Xcb::frameLayout(c, xcb_window_t(window->winId()));
    if (!layout)
        return {};
    return (clientOnly ? layout->client : layout->frame).translated(layout->onScreen);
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

bool X11::awaitActive(QWidget* window, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!isActive(window) || !window->isActiveWindow()) {
        if (deadline.hasExpired())
            return false;
        // Asked again every few milliseconds, the program's events handled
        // between: Qt's focus events come meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
    return true;
}

bool X11::hasFocus(QWidget* window) {
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    const auto focus = owned(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return focus && focus->focus == xcb_window_t(window->winId());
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

// Calls framed once, at the first change of the window's _NET_FRAME_EXTENTS,
// and goes with the window.
class OnceFramed : public QObject, public QAbstractNativeEventFilter {
public:
    OnceFramed(QWidget* window, X11::Framed when, std::function<void()> framed)
        : QObject(window), id(xcb_window_t(window->winId())), when(when),
          extents(atoms(connection(), {QStringLiteral("_NET_FRAME_EXTENTS")})[0]),
          framed(std::move(framed)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~OnceFramed() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (done || type != "xcb_generic_event_t" ||
            !(when == X11::Framed::ExtentsSet ? extentsSet(message) : mappedInFrame(message)))
            return false;
        done = true;
        framed();
        deleteLater();
        return false;
    }

private:
    bool extentsSet(void* message) const {
        const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
        return eventType(static_cast<const xcb_generic_event_t*>(message)) == XCB_PROPERTY_NOTIFY &&
               notify->window == id && notify->atom == extents;
    }
    bool mappedInFrame(void* message) const {
        const auto* notify = static_cast<const xcb_map_notify_event_t*>(message);
        if (eventType(static_cast<const xcb_generic_event_t*>(message)) != XCB_MAP_NOTIFY ||
            notify->window != id)
            return false;
        xcb_connection_t* c = connection();
        const auto tree = owned(xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr));
        return tree && tree->parent != tree->root;
    }

    xcb_window_t id;
    X11::Framed when;
    xcb_atom_t extents;
    std::function<void()> framed;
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

QRect X11::mapPlacedByCentre(QWidget* window, const std::function<void()>& map) {
    xcb_connection_t* c = connection();
    if (!c) {
        map();
        return {};
    }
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
        return {};
    std::array<uint32_t, hintsFields> hints;
    std::memcpy(hints.data(), xcb_get_property_value(reply.get()), sizeof hints);
    hints[flagsField] |= userPosition | programPosition | gravityGiven;
    hints[gravityField] = centerGravity;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, uint32_t(hints.size()), hints.data());
    return QRect(int32_t(hints[xField]), int32_t(hints[xField + 1]), int32_t(hints[xField + 2]),
                 int32_t(hints[xField + 3]));
}

void X11::onceFramed(QWidget* window, X11::Framed when, std::function<void()> framed) {
    if (connection())
        new OnceFramed(window, when, std::move(framed));
}

void X11::moveClient(QWidget* window, QPoint at) {
    xcb_connection_t* c = connection();
    if (!c)
        return;
    const uint32_t place[] = {uint32_t(at.x()), uint32_t(at.y())};
    xcb_configure_window(c, xcb_window_t(window->winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    xcb_flush(c);
}
