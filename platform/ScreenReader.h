// SPDX-License-Identifier: GPL-3.0-or-later
// Tells a screen reader, once, what a command did: a short sentence that it
// speaks without the keyboard focus moving and without anything changing on
// the screen.
//
// The sentence is the name of a notification that the window holds: it takes
// no room, draws nothing and never takes the focus. Each announcement shows
// it again, which screen readers present as a new notification (Orca 43
// does; a changed description of the focused button, the other way, reaches
// Orca from Qt 6.4 without its text). Where no assistive technology listens,
// Qt sends nothing, and nothing is spoken.
#pragma once

#include <QString>

class QWidget;

namespace ScreenReader {

void announce(QWidget* window, const QString& sentence);

} // namespace ScreenReader
