// SPDX-License-Identifier: GPL-3.0-or-later
// The active window as KWin's compositor shows it, title bar and frame
// included, from KWin's own screenshot service (org.kde.KWin.ScreenShot2 on
// the session bus). Under KWin with compositing on, the title bar is drawn
// by the compositor, not into the frame window, so no reading of the frame's
// pixels holds it.
//
// KWin answers a program whose desktop entry asks for the service
// (X-KDE-DBUS-Restricted-Interfaces) and whose entry's command is the
// program's own path. The session bus is reached only when a picture is
// asked for. It does not know which desktop runs, and keeps nothing.
#pragma once

#include <QImage>
#include <QString>

namespace KWinScreenShot {

// The active window with its frame, in the screen's pixels; a null image,
// with the reason in error, when KWin did not give it within timeoutMs.
QImage activeWindow(int timeoutMs, QString* error);

} // namespace KWinScreenShot
