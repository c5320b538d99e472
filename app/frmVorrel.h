// SPDX-License-Identifier: GPL-3.0-or-later
// frmVorrel: the tournament chart window.
//
// The window is the chart. There is no model object behind it: the whole
// state of a tournament is the text and background of the window's boxes, the
// captions of its match labels, the read-only flags of the name boxes and the
// enabled flags of two buttons, and every command reads and writes those
// controls directly by round and slot. A round of n entrants has slots
// 0..n-1, each a name box over a score box; slots 2k and 2k+1 play match k,
// whose caption is label k and whose winner goes to slot k of the next round
// (the final's winner to the winner box).
//
// The constructor places the window and then builds the controls from the
// tables in ChartLayout.h, in chart order, which is also the keyboard order.
// Each button's click runs one command handler below from start to end;
// keyboard, mouse and accessibility presses all arrive as that one click.
//
// After each command but Print, and but a Save or Load that failed (which
// shows a message), a screen reader is told, once, what the command did
// (Announcements makes the sentence, ScreenReader hands it over), without
// the focus moving or anything changing on the screen.
//
// What the window does not do: it keeps nothing between runs, asks nothing
// when it is closed, and has no menu, settings or command line.
#pragma once

#include "app/Announcements.h"
#include "platform/desktop/WindowPlacement.h"
#include "platform/widgets/Colour.h"

#include <QWidget>
#include <array>
#include <memory>
#include <span>
#include <vector>

class ChartCanvas;
class QLabel;
class QPushButton;
class TextBox;

class frmVorrel : public QWidget {
    Q_OBJECT
public:
    // Hidden, the window waits for its show(); shown, it opens as it is
    // made, which puts it on the screen sooner (see the constructor).
    enum class Start { Hidden, Shown };
    explicit frmVorrel(Start start = Start::Hidden, QWidget* parent = nullptr);

    // Showing opens the window where the constructor placed it, with the
    // keyboard.
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private Q_SLOTS:
    void cmdUpdateClick();
    void cmdRandPlayersClick();
    void cmdRandMatchesClick();
    void cmdSaveClick();
    void cmdLoadClick();
    void cmdPrintClick();

private:
    // The controls of one round, and the name boxes its winners go to.
    struct Round {
        std::span<TextBox*> names;
        std::span<TextBox*> scores;
        std::span<QLabel*> captions;
        std::span<TextBox*> next;
    };

    void createChart();
    void createLegend();
    void createButtons();
    void createShortcuts();
    void fixHighlightColours();

    // The 61 boxes a chart file holds, in the file's order.
    std::vector<TextBox*> chartFileBoxes() const;

    // Judges pair i of the round and tells what came of it.
    Announcements::Match judgePair(const Round& round, std::size_t i);

    // 100 swaps of two randomly drawn entries among the first count.
    void Shuffle(std::span<QString> list, int count);

    ChartCanvas* Picture1 = nullptr;

    std::array<TextBox*, 16> txtVorrel16Name{}, txtScore16{};
    std::array<TextBox*, 8> txtVorrel8Name{}, txtScore8{};
    std::array<TextBox*, 4> txtVorrel4Name{}, txtScore4{};
    std::array<TextBox*, 2> txtVorrel2Name{}, txtScore2{};
    TextBox* txtWinner = nullptr;

    std::array<QLabel*, 8> lblMatch16{};
    std::array<QLabel*, 4> lblMatch8{};
    std::array<QLabel*, 2> lblMatch4{};
    QLabel* lblMatch2 = nullptr;
    std::array<QLabel*, 3> Label1{};

    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdRandPlayers = nullptr;
    QPushButton* cmdRandMatches = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdLoad = nullptr;
    QPushButton* cmdPrint = nullptr;

    // The rounds in the order "Update" judges them.
    std::array<Round, 4> rounds;

    Colour::Bgr clrPlayer = 0;
    Colour::Bgr clrScore = 0;
    Colour::Bgr clrWinner = 0;
    Colour::Bgr clrTie = 0;

    // Where the window opens: centred, frame included.
    std::unique_ptr<WindowPlacement> placement;
};
