// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ScreenReader.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

constexpr const char* notificationName = "announcement";

class Notification : public QWidget {
public:
    explicit Notification(QWidget* parent) : QWidget(parent) {
        setObjectName(QLatin1String(notificationName));
        setGeometry(0, 0, 0, 0);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
};

QAccessibleInterface* notificationInterface(const QString&, QObject* object) {
    // Qt asks the factory about objects of other classes too. Null leaves those to Qt's other
    // factories, and comparing the name first spares most of them the cast.
    if (!object || object->objectName() != QLatin1String(notificationName) ||
        !dynamic_cast<Notification*>(object))
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
}

} // namespace

void ScreenReader::announce(QWidget* window, const QString& sentence) {
    if (sentence.isEmpty())
        return;
    // The static's initialiser runs once, so repeated announcements install the factory a single
    // time.
    static const bool installed = [] {
        QAccessible::installFactory(notificationInterface);
        return true;
    }();
    Q_UNUSED(installed);
    auto* notification = window->findChild<Notification*>(QLatin1String(notificationName),
                                                          Qt::FindDirectChildrenOnly);
    // The window owns the notification as its child, and later calls find and reuse it.
    if (!notification)
        notification = new Notification(window);
    // Showing a visible widget does nothing, so it is hidden first; the new name is set before it
    // reappears.
    notification->hide();
    notification->setAccessibleName(sentence);
    notification->show();
}
