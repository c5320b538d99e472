// SPDX-License-Identifier: GPL-3.0-or-later
// Tells a screen reader, once, what a command did: a short sentence that it
// speaks without the keyboard focus moving and without anything changing on
// the screen.
//
// The sentence is the name of a notification that the window holds: it takes
// no room, draws nothing and never takes the focus. Each announcement shows
// it again, which screen readers present as a new notification (Orca 43
// does; a changed description of the focused button, the other way, reaches
// Orca from Qt 6.4 without its text).
//
// Where no assistive technology listens, nothing is shown again and nothing
// is spoken, and the sentence is not even made until something asks the
// notification for its name: a command then costs what it did before it
// told anyone anything.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace ScreenReader {

// makeSentence gives the sentence, from what it holds, not from the window,
// which may have changed by the time it is asked.
void announce(QWidget* window, std::function<QString()> makeSentence);

// A screen reader hears a window's activation and the focus only while the
// accessibility bus is connected, which Qt does as the bus answers, in turn
// with the window system's events: on a busy machine the window may have
// the keyboard first, and the screen reader then hears nothing of it. Called
// before the first window is shown, this tells it the active window and the
// focus again once the bus is connected.
void catchUpWhenConnected();

} // namespace ScreenReader
