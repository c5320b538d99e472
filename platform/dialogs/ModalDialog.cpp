// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogs/ModalDialog.h"

#include "platform/x11/X11.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace {

// The window that had the keyboard before the outermost dialog opened, which
// gets it back when that closes.
QPointer<QWidget> returnedTo;

// The window that keys go to now, if any: an open popup, else the modal
// dialog on top, else the active window, else the one the keyboard went
// back to.
QWindow* keyboardWindow() {
    for (QWidget* widget : {QApplication::activePopupWidget(), QApplication::activeModalWidget(),
                            QApplication::activeWindow(), returnedTo.data()})
        if (widget && widget->isVisible())
            return widget->windowHandle();
    return nullptr;
}

// Passes a key that reaches another window on to the one that keys go to now.
// A key straight from the windowing system goes on only from a hidden
// window: one for a shown window is the screen reader's to see first, and
// the window passes it to its popup itself.
class KeysToOpenWindow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) ||
            !receiver->isWindowType() ||
            (event->spontaneous() && static_cast<QWindow*>(receiver)->isVisible()))
            return false;
        QWindow* window = keyboardWindow();
        if (!window || window == receiver)
            return false;
        QCoreApplication::sendEvent(window, event);
        return true;
    }
};

// The file and print dialogs belong to a window that is never shown, which
// cannot take the focus back when they close: the window that had it before
// gets it again, so that the keyboard goes on where it was. The window
// manager may have given it the focus already, while the dialog still
// blocked it, so the program takes it as active itself too: Qt moves the
// focus within the window it takes as active, and tells a screen reader so.
//
// Qt takes the dialog as having the keyboard once it has asked the window
// manager for it; when a window of Qt's that has the keyboard goes, Qt
// awaits a FocusIn for 100 ms and then takes every window as inactive. A
// window manager that gives the dialog the server's focus late (awesome,
// some 20 to 40 ms after the dialog shows) may not have done so when a key
// typed ahead closes the dialog: the server's focus never left the window
// below, and no FocusIn comes for it. There, once the dialog has hidden and
// before Qt lets go of its window, the window below takes the keyboard back
// at once, and the program waits until Qt takes it so.
class FocusReturns : public QObject {
public:
    explicit FocusReturns(QDialog& dialog) : dialog(dialog), window(QApplication::activeWindow()) {
        if (!QApplication::activeModalWidget())
            returnedTo = window;
        dialog.installEventFilter(this);
    }
    ~FocusReturns() override {
        dialog.removeEventFilter(this);
        if (QWindow* shown = dialog.windowHandle())
            shown->removeEventFilter(this);
        giveBack();
    }

protected:
    // The dialog's window is made when it shows, and let go of after it has
    // hidden and a screen reader has been told so.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &dialog && event->type() == QEvent::Show && dialog.windowHandle())
            dialog.windowHandle()->installEventFilter(this);
        else if (watched == dialog.windowHandle() && event->type() == QEvent::PlatformSurface &&
                 static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                     QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed &&
                 window && X11::hasFocus(window)) {
            giveBack();
            awaitTaken();
        }
        return false;
    }

private:
    // At most a round trip to the X server and back, as a rule.
    static constexpr int takenTimeoutMs = 200;

    void giveBack() {
        if (!window || given)
            return;
        given = true;
        window->activateWindow();
        QApplication::setActiveWindow(window);
    }

    void awaitTaken() {
        const auto taken = [this] {
            return !window || QGuiApplication::focusWindow() == window->windowHandle();
        };
        if (taken())
            return;
        QEventLoop loop;
        QTimer::singleShot(takenTimeoutMs, &loop, &QEventLoop::quit);
        const QMetaObject::Connection watch =
            connect(qApp, &QGuiApplication::focusWindowChanged, &loop, [&loop, taken] {
                if (taken())
                    loop.quit();
            });
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        disconnect(watch);
    }

    QDialog& dialog;
    QPointer<QWidget> window;
    bool given = false;
};

// Closes the popups a dialog left open, as soon as it has closed: any popup
// open then is one of the dialog's. Return in a file dialog's name box
// accepts the dialog while its completer popup still shows, and Qt 6.4
// leaves that popup open, holding the keyboard: the next key would go
// through it into the closed dialog.
void closeLeftPopups() {
    while (QWidget* popup = QApplication::activePopupWidget())
        if (!popup->close())
            return;
}

} // namespace

int ModalDialog::exec(QDialog& dialog) {
    static QObject* const filter = [] {
        auto* keys = new KeysToOpenWindow(qApp);
        qApp->installEventFilter(keys);
        return keys;
    }();
    Q_UNUSED(filter);
    const FocusReturns focus(dialog);
    const QMetaObject::Connection closing =
        QObject::connect(&dialog, &QDialog::finished, closeLeftPopups);
    const int result = dialog.exec();
    QObject::disconnect(closing);
    return result;
}
