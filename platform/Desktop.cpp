/*
 * Answers questions about the screen and the program's directory from Qt's application objects,
 * and hands taskbar hints to the X11 layer. It keeps no state between calls.
 */
#include "platform/Desktop.h"

#include "platform/Twips.h"
#include "platform/X11.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

QSizeF Desktop::screenSizeTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen the result is a default QSizeF, which is -1 by -1 and so invalid, not zero.
    if (!screen)
        return {};
    const QSize size = screen->geometry().size();
    return {Twips::fromPixels(size.width()), Twips::fromPixels(size.height())};
}

QString Desktop::programDirectory() {
    return QCoreApplication::applicationDirPath();
}

void Desktop::keepOutOfTaskbar(QWidget* window) {
    X11::addStates(window, {QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"),
                            QStringLiteral("_NET_WM_STATE_SKIP_PAGER")});
}

void Desktop::showMessage(QWidget* owner, const QString& text) {
    // exec() returns only once the box is closed.
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("vorrel"), text, QMessageBox::Ok, owner);
    box.exec();
}
