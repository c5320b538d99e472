// SPDX-License-Identifier: GPL-3.0-or-later
// What the X tools say of a window and the screen, from outside the program:
// its properties (xprop), its frame on the screen (xwininfo and the window
// manager's _NET_FRAME_EXTENTS) and the screen's pixels (ImageMagick's
// import), all in the screen's own pixels.
#pragma once

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

namespace XTools {

inline QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString xprop(const QWidget& window, const QString& property) {
    return run("xprop", {"-id", QString::number(window.winId()), property});
}

// Makes the window the active one as a user does from a taskbar: xdotool asks
// the window manager as a pager, which every one grants. Qt's own request
// comes as the application's, with the time of the last event it saw, and
// mutter turns down an application's request that is older than the
// window's own user time: it did for each new chart, which then became
// active only through a second request. It returns once the server's
// keyboard focus is on the window, as the user sees it before typing: Qt
// takes the window as active as soon as the request is sent, and a window
// manager that is behind (awesome) gives the server's focus some
// milliseconds later; a key typed before goes elsewhere. False where it
// never came.
inline bool activate(const QWidget& window) {
    const QString id = QString::number(window.winId());
    run("xdotool", {"windowactivate", id});
    return QTest::qWaitFor([&id] {
        return run("xdotool", {"getwindowfocus", "-f"}).trimmed() == id;
    });
}

// A window's client area on the screen, from xwininfo; empty while it is
// not shown.
inline QRect clientArea(WId window) {
    const QString text = run("xwininfo", {"-id", QString::number(window)});
    if (!text.contains("IsViewable"))
        return {};
    const auto field = [&text](const char* name) {
        return QRegularExpression(QStringLiteral("%1:\\s+(-?\\d+)").arg(name))
            .match(text)
            .captured(1)
            .toInt();
    };
    return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
                 field("Height"));
}

inline QRect clientArea(const QWidget& window) {
    return clientArea(window.winId());
}

// The window of the root that holds the window (the window manager's frame
// round it, or the window itself), on the screen, from xwininfo's tree.
inline QRect topLevelArea(WId window) {
    const QRegularExpression parent(R"(Parent window id: (0x[0-9a-f]+) \(the root window\))");
    for (int depth = 0; depth < 8; ++depth) {
        const QString tree = run("xwininfo", {"-tree", "-id", QString::number(window)});
        if (parent.match(tree).hasMatch())
            return clientArea(window);
        const QString up =
            QRegularExpression(R"(Parent window id: (0x[0-9a-f]+))").match(tree).captured(1);
        if (up.isEmpty())
            return {};
        window = up.toULongLong(nullptr, 16);
    }
    return {};
}

// The window's frame on the screen: the client area grown by the window
// manager's _NET_FRAME_EXTENTS; where it tells none but framed the window
// (i3), the frame window round it. Empty while the window is not shown:
// awesome tells the frame before it maps it.
inline QRect screenFrame(const QWidget& window) {
    const QRect client = clientArea(window);
    if (client.isEmpty())
        return {};
    const QStringList extents = xprop(window, "_NET_FRAME_EXTENTS").section('=', 1).split(',');
    if (extents.size() != 4) {
        const QRect top = topLevelArea(window.winId());
        return top != client ? top : QRect();
    }
    return client.adjusted(-extents[0].toInt(), -extents[2].toInt(), extents[1].toInt(),
                           extents[3].toInt());
}

inline QString services();

// The screen's pixels in rect, as the X server shows them; on the XWayland
// of a Wayland session, whose root window holds no pixels, as the
// compositor shows them, where it lets programs copy its screen (grim, on
// the Wayland socket that the service names in its screencopy file).
inline QImage screenshot(const QRect& rect) {
    QProcess shot;
    if (QFile wayland(services() + "/screencopy"); wayland.open(QIODevice::ReadOnly)) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("WAYLAND_DISPLAY", QString::fromUtf8(wayland.readAll().trimmed()));
        shot.setProcessEnvironment(environment);
        shot.start("grim", {"-g",
                            QStringLiteral("%1,%2 %3x%4")
                                .arg(rect.x())
                                .arg(rect.y())
                                .arg(rect.width())
                                .arg(rect.height()),
                            "-"});
    } else {
        shot.start("/usr/bin/import", {"-window", "root", "-crop",
                                       QStringLiteral("%1x%2+%3+%4")
                                           .arg(rect.width())
                                           .arg(rect.height())
                                           .arg(rect.x())
                                           .arg(rect.y()),
                                       "+repage", "png:-"});
    }
    shot.waitForFinished(20000);
    return QImage::fromData(shot.readAllStandardOutput(), "PNG")
        .convertToFormat(QImage::Format_RGB32);
}

// The screen's pixels in rect once two shots in a row agree: the windows
// there have painted (a compositing manager fades a window in). Null when
// they never stand still.
inline QImage settledScreenshot(const QRect& rect) {
    QImage last;
    for (int shot = 0; shot < 100; ++shot) {
        const QImage image = screenshot(rect);
        if (!image.isNull() && image == last)
            return image;
        last = image;
        QTest::qWait(20);
    }
    return {};
}

// The folder of the test's X server, which VORREL_TEST_XSERVER names (the
// plain one by default), and the kind of server started there.
inline QString services() {
    return qEnvironmentVariable("VORREL_TEST_SERVICES") + "/" +
           qEnvironmentVariable("VORREL_TEST_XSERVER", "xserver");
}

inline QString serverKind() {
    QFile kind(services() + "/kind");
    return kind.open(QIODevice::ReadOnly) ? QString::fromUtf8(kind.readAll().trimmed()) : QString();
}

// Points the test at the X server whose display name the file holds.
inline void useDisplay(const QString& displayFile) {
    QFile display(displayFile);
    if (!display.open(QIODevice::ReadOnly))
        qFatal("no X server was started for this test");
    qputenv("DISPLAY", display.readAll().trimmed());
    qputenv("QT_QPA_PLATFORM", "xcb");
}

} // namespace XTools
