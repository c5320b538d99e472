// SPDX-License-Identifier: GPL-3.0-or-later
// Where a top-level window opens: its outer edge, frame included, centred on
// the primary monitor, wherever that lies on the screen, in place at once,
// without a jump. It asks the window manager for the frame it will draw
// before the window is shown, and right after to move a hidden probe window:
// window managers handle requests in turn, so a probe that moves first tells
// that the frame will not be told, and nothing more is awaited. It places
// the client area inside the frame, and where no frame was told has the
// window manager centre the frame on the centred client area when it maps
// the window. Window managers that must be met otherwise are rows of a table
// in WindowPlacement.cpp. The log category vorrel.start says what was asked,
// what came and how long it took.
//
// It places the window once, when it is first shown; it neither follows the
// monitors when they change nor keeps the window on them (a window larger
// than the monitor reaches past its edges, as far as the window manager
// lets it). Where the compositor places every window itself (Wayland), it
// leaves the place to it. The X11 requests are X11.h's; it knows nothing of
// what the window shows.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace X11 {
class Answer;
}

class WindowPlacement {
public:
    // Asks the window manager at once for the frame it will put round the
    // window, which is not shown yet: make it once the window's flags, title
    // and size are set, which the frame depends on, and before other work,
    // which the wait for the answer then overlaps.
    explicit WindowPlacement(QWidget* window);
    ~WindowPlacement();

    // Awaits the first of the window manager's answers (the frame or the
    // probe's move) and places the window centred.
    void centre();

    // Shows the window by calling show; where the frame was not told
    // beforehand, the window manager places it by its centre.
    void show(const std::function<void()>& show);

    // How a window manager is met: a row of the table in WindowPlacement.cpp.
    struct Manner;

private:
    QWidget* window;
    QString windowManager;
    const Manner* manner;
    // Since the window manager was asked, for the log.
    QElapsedTimer asked;
    std::unique_ptr<X11::Answer> frameAnswer;
    std::unique_ptr<X11::Answer> probeAnswer;
    // The frame was not known before the window is shown.
    bool frameByCentre = false;
};
