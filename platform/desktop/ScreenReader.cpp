// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/ScreenReader.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

// Each window gets one zero-sized child widget whose accessible name is the sentence to speak.
// While accessibility is inactive, announce() only stores the function that makes the sentence;
// otherwise it sets the name and shows the widget afresh. The factory gives that widget an
// interface that reads the name through sentence(). Separately, an activation observer repeats the
// active window and focus events once accessibility turns on.
constexpr const char* notificationName = "announcement";

class Notification : public QWidget {
public:
    explicit Notification(QWidget* parent) : QWidget(parent) {
        setObjectName(QLatin1String(notificationName));
        setGeometry(0, 0, 0, 0);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // The last sentence told, or the one still to be made.
    QString sentence() const { return makeSentence ? makeSentence() : accessibleName(); }

    std::function<QString()> makeSentence;
};

// The notification's name is its sentence, made when asked for.
class NotificationInterface : public QAccessibleWidget {
public:
    explicit NotificationInterface(Notification* notification)
        : QAccessibleWidget(notification, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<const Notification*>(widget())->sentence();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* notificationInterface(const QString&, QObject* object) {
    if (!object || object->objectName() != QLatin1String(notificationName))
        return nullptr;
    // Another object may carry the same name; the cast then gives null and no interface is made
    // here.
    auto* notification = dynamic_cast<Notification*>(object);
    return notification ? new NotificationInterface(notification) : nullptr;
}

// Told once the bridge has registered the program, which it does as it turns
// active.
class LateConnection : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        // The zero timer waits for the event loop, so the events go out after this activation call
        // has returned.
        if (active)
            QTimer::singleShot(0, qApp, tellActiveWindow);
    }

private:
    static void tellActiveWindow() {
        QWidget* window = QApplication::activeWindow();
        if (!window)
            return;
        // These bits say which states changed, not their new values.
        QAccessible::State activated;
        activated.active = true;
        QAccessibleStateChangeEvent windowEvent(window, activated);
        QAccessible::updateAccessibility(&windowEvent);
        if (QWidget* focus = QApplication::focusWidget()) {
            QAccessibleEvent focusEvent(focus, QAccessible::Focus);
            QAccessible::updateAccessibility(&focusEvent);
        }
    }
};

} // namespace

void ScreenReader::catchUpWhenConnected() {
    // Static, since Qt keeps the pointer after this function returns.
    static LateConnection observer;
    static const bool installed = [] {
        QAccessible::installActivationObserver(&observer);
        return true;
    }();
    Q_UNUSED(installed);
}

void ScreenReader::announce(QWidget* window, std::function<QString()> makeSentence) {
    static const bool installed = [] {
        QAccessible::installFactory(notificationInterface);
        return true;
    }();
    Q_UNUSED(installed);
    auto* notification = window->findChild<Notification*>(QLatin1String(notificationName),
                                                          Qt::FindDirectChildrenOnly);
    if (!notification)
        notification = new Notification(window);
    if (!QAccessible::isActive()) {
        // Replaces a sentence not yet asked for, so only the latest is kept.
        notification->makeSentence = std::move(makeSentence);
        notification->show();
        return;
    }
    // sentence() prefers a stored maker, so one left from inactive time would hide the new name.
    notification->makeSentence = nullptr;
    // show() does nothing on a visible widget; hiding first makes it a new showing.
    notification->hide();
    notification->setAccessibleName(makeSentence());
    notification->show();
}
