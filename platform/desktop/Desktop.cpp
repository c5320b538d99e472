// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/Desktop.h"

#include "platform/dialogs/ModalDialog.h"
#include "platform/x11/X11.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

void Desktop::choosePlatform() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsSet("DISPLAY") ||
        !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        return;
    // Wayland second, for a DISPLAY that names no server that answers.
    qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

QString Desktop::programDirectory() {
    return QCoreApplication::applicationDirPath();
}

void Desktop::askCloseBoxOnly(QWidget* window) {
    X11::askCloseBoxOnly(window);
}

void Desktop::keepOutOfTaskbar(QWidget* window) {
    X11::addStates(window, {QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"),
                            QStringLiteral("_NET_WM_STATE_SKIP_PAGER")});
}

namespace {

constexpr const char* mainWindowMark = "exposedAsMainWindow";

// Asked for every object's first interface: only a window is looked up by
// name, which takes a search of the widget's properties.
QAccessibleInterface* mainWindowInterface(const QString&, QObject* object) {
    if (!object || !object->isWidgetType() || !static_cast<QWidget*>(object)->isWindow() ||
        !object->property(mainWindowMark).toBool())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

} // namespace

void Desktop::exposeAsMainWindow(QWidget* window) {
    static const bool installed = [] {
        QAccessible::installFactory(mainWindowInterface);
        return true;
    }();
    Q_UNUSED(installed);
    window->setProperty(mainWindowMark, true);
}

void Desktop::showMessage(QWidget* owner, const QString& text) {
    // Kept after it closes until the next message, for the keys still on
    // their way to it (see ModalDialog).
    static QPointer<QMessageBox> last;
    delete last;
    last = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("vorrel"), text, QMessageBox::Ok,
                           owner);
    // The text names files the user chose: shown as it is spelled, never
    // read as markup.
    last->setTextFormat(Qt::PlainText);
    ModalDialog::exec(*last);
}
