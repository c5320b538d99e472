// SPDX-License-Identifier: GPL-3.0-or-later
// Shows a dialog modally and, when it closes, gives the keyboard back to the
// window that had it, keys typed meanwhile included. Nothing here knows which
// dialog it shows or what it asks.
//
// With a screen reader listening, Qt 6.4 hands every key to the screen
// reader first and delivers it only when the answer comes (or 100 ms later
// without one), to the window that had the keyboard when the key was
// pressed. A key typed while the key that closes a dialog still waits thus
// reaches the dialog, or its completer popup, after it has closed, and is
// lost there; a dialog destroyed meanwhile drops it unseen. So a key that
// reaches a window of the program other than the one that has the keyboard
// now goes on to that one: a popup or modal dialog open since, or else the
// window the keyboard went back to. Callers keep a closed dialog until the next one of its kind
// opens, instead of destroying it at once, so that no key waits for a window
// that is gone.
#pragma once

class QDialog;

namespace ModalDialog {

// Runs the dialog's own modal loop, closes the popups it left open and
// returns its result.
int exec(QDialog& dialog);

} // namespace ModalDialog
