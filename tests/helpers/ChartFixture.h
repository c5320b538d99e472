// SPDX-License-Identifier: GPL-3.0-or-later
// Reaches the controls of a real chart window by their object names, the way
// the tests drive it: by clicks and typed text, as a user would.
#pragma once

#include "app/frmVorrel.h"
#include "platform/widgets/TextBox.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

struct ChartFixture {
    // Hidden until the test shows it, or shown as it is made, as the program
    // starts it.
    explicit ChartFixture(frmVorrel::Start start = frmVorrel::Start::Hidden) : window(start) {}

    frmVorrel window;

    template <typename T = TextBox> T* control(const QString& objectName) {
        T* found = window.findChild<T*>(objectName);
        if (!found)
            qFatal("no control named %s", qPrintable(objectName));
        return found;
    }
    // Controls by the names the chart gives them, spelled out here rather
    // than taken from the program: round is the round's size, 16, 8, 4 or 2
    // (the final), and its controls are numbered from 0; the final's one
    // caption has no number.
    TextBox* name(int round, int slot) {
        return control(QStringLiteral("txtVorrel%1Name_%2").arg(round).arg(slot));
    }
    TextBox* score(int round, int slot) {
        return control(QStringLiteral("txtScore%1_%2").arg(round).arg(slot));
    }
    TextBox* winner() { return control(QStringLiteral("txtWinner")); }
    QLabel* caption(int round, int match) {
        return control<QLabel>(round == 2 ? QStringLiteral("lblMatch2")
                                          : QStringLiteral("lblMatch%1_%2").arg(round).arg(match));
    }
    // The object names of the 61 boxes in the chart file's order, stated
    // here rather than taken from the program: round by round from the round
    // of 16 to the final, each slot's name and then its score, and the winner
    // last.
    static QStringList fileOrder() {
        QStringList names;
        for (int round : {16, 8, 4, 2})
            for (int slot = 0; slot < round; ++slot)
                names << QStringLiteral("txtVorrel%1Name_%2").arg(round).arg(slot)
                      << QStringLiteral("txtScore%1_%2").arg(round).arg(slot);
        return names << QStringLiteral("txtWinner");
    }
    QList<TextBox*> fileBoxes() {
        QList<TextBox*> boxes;
        for (const QString& name : fileOrder())
            boxes << control(name);
        return boxes;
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
