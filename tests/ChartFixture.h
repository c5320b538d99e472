// Reaches the controls of a real chart window by their object names, the way
// the tests drive it: by clicks and typed text, as a user would.
#pragma once

#include "app/frmVorrel.h"
#include "platform/TextBox.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

struct ChartFixture {
    frmVorrel window;

    template <typename T = TextBox> T* control(const QString& objectName) {
        T* found = window.findChild<T*>(objectName);
        if (!found)
            qFatal("no control named %s", qPrintable(objectName));
        return found;
    }
    // round is the round's size: 16, 8, 4 or 2 (the final).
    TextBox* name(int round, int slot) {
        return control(QStringLiteral("txtVorrel%1Name_%2").arg(round).arg(slot));
    }
    TextBox* score(int round, int slot) {
        return control(QStringLiteral("txtScore%1_%2").arg(round).arg(slot));
    }
    TextBox* winner() { return control(QStringLiteral("txtWinner")); }
    QLabel* caption(int round, int match) {
        return round == 2 ? control<QLabel>(QStringLiteral("lblMatch2"))
                          : control<QLabel>(QStringLiteral("lblMatch%1_%2").arg(round).arg(match));
    }
    QPushButton* button(const char* objectName) {
        return control<QPushButton>(QLatin1String(objectName));
    }
    void click(const char* objectName) { QTest::mouseClick(button(objectName), Qt::LeftButton); }

    // Types into a box as a user would, replacing what it held. Only plain
    // ASCII goes through key clicks; other text arrives as one key event.
    static void type(TextBox* box, const QString& text) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7F;
        if (ascii)
            QTest::keyClicks(box, text);
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text, Qt::NoModifier);
    }
};
