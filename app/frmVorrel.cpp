// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frmVorrel.h"

#include "app/Announcements.h"
#include "app/ChartCanvas.h"
#include "app/ChartFile.h"
#include "app/ChartLayout.h"
#include "app/PrintCommand.h"
#include "app/Tournament.h"
#include "lib/ComDlgLib.h"
#include "lib/FileLib.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/ScreenReader.h"
#include "platform/desktop/WindowPlacement.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/Twips.h"
// The icon is compiled in: reading it as a resource would load the image
// plugins at start-up.
#include "resources/WindowIcon.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <algorithm>
#include <cmath>

namespace {

// The file dialogs list charts, and every file for a chart saved under
// another name.
const QString chartFilter = QStringLiteral("Chart files (*.vorrel);;All files (*)");

QRect twipsRect(ChartLayout::Point at, ChartLayout::Size size) {
    return Twips::rect(at.x, at.y, size.width, size.height);
}

static_assert(ChartLayout::chartFileOrder.size() == ChartFile::lineCount);

TextBox* makeBox(QWidget* parent, const QString& objectName, const QRect& geometry,
                 const QString& spokenName) {
    auto* box = new TextBox(parent);
    box->setObjectName(objectName);
    box->setGeometry(geometry);
    box->setAccessibleName(spokenName);
    box->setMaxLength(ChartFile::maxTextLength);
    return box;
}

// In the format the window system takes an icon in (ARGB, not
// premultiplied), so that handing it over converts nothing. Every key has an
// ink: WindowIcon.h checks that as it compiles.
QIcon chartIcon() {
    QImage image(WindowIcon::size, WindowIcon::size, QImage::Format_ARGB32);
    for (int y = 0; y < WindowIcon::size; ++y)
        for (int x = 0; x < WindowIcon::size; ++x) {
            const char key = WindowIcon::rows[y][x];
            const auto ink =
                std::find_if(std::begin(WindowIcon::inks), std::end(WindowIcon::inks),
                             [key](const WindowIcon::Ink& ink) { return ink.key == key; });
            image.setPixel(x, y, ink->argb);
        }
    return QIcon(QPixmap::fromImage(image, Qt::NoFormatConversion));
}

QLabel* makeCaption(QWidget* parent, const QString& objectName, const QRect& geometry,
                    const QString& description) {
    auto* label = new QLabel(parent);
    // A game's name shows as the games list spells it, markup and all.
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(objectName);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    label->setAccessibleDescription(description);
    return label;
}

} // namespace

frmVorrel::frmVorrel(Start start, QWidget* parent)
    // A top-level window, not a dialog: GNOME's window manager keeps a dialog
    // without a parent in the taskbar whatever the window asks.
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      rounds{{
          {txtVorrel16Name, txtScore16, lblMatch16, txtVorrel8Name},
          {txtVorrel8Name, txtScore8, lblMatch8, txtVorrel4Name},
          {txtVorrel4Name, txtScore4, lblMatch4, txtVorrel2Name},
          {txtVorrel2Name, txtScore2, {&lblMatch2, 1}, {&txtWinner, 1}},
      }} {
    setObjectName(QStringLiteral("frmVorrel"));
    // Before any control exists that could ask a screen reader's view of it.
    Desktop::exposeAsMainWindow(this);
    ScreenReader::catchUpWhenConnected();
    setWindowTitle(QStringLiteral("Vorrel"));
    setWindowIcon(chartIcon());
    setFixedSize(twipsRect({0, 0}, ChartLayout::clientArea).size());
    QFont chartFont = font();
    chartFont.setPixelSize(ChartLayout::fontPixelSize);
    setFont(chartFont);
    // Asked before the canvas is made, so that the window manager's answer
    // comes meanwhile.
    placement = std::make_unique<WindowPlacement>(this);

    Picture1 = new ChartCanvas(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twipsRect(ChartLayout::containerAt, ChartLayout::containerSize));

    // Centred on the primary monitor, frame included.
    placement->centre();
    Desktop::askCloseBoxOnly(this);
    Desktop::keepOutOfTaskbar(this);
    // Shown as it is made, the window is mapped before its controls are
    // made: the window manager frames it meanwhile. Nothing is painted before
    // the event loop runs, so the first frame on the screen holds them all.
    // The canvas waits hidden until then, so that they are shown in one pass.
    const bool shownAsMade = start == Start::Shown;
    if (shownAsMade) {
        Picture1->hide();
        show();
    }

    createChart();
    createLegend();
    createButtons();
    createShortcuts();
    if (shownAsMade)
        Picture1->show();

    fixHighlightColours();
}

void frmVorrel::setVisible(bool visible) {
    if (!visible || isVisible())
        return QWidget::setVisible(visible);
    placement->show([this] { QWidget::setVisible(true); });
    // Some window managers (openbox) give a new top-level window the
    // keyboard only when it asks for it.
    activateWindow();
}

void frmVorrel::createChart() {
    for (std::size_t r = 0; r < rounds.size(); ++r) {
        const ChartLayout::Round& layout = ChartLayout::rounds[r];
        const Round& round = rounds[r];
        for (std::size_t slot = 0; slot < layout.slotsAt.size(); ++slot) {
            const ChartLayout::Slot& at = layout.slotsAt[slot];
            const QString spoken =
                QStringLiteral("%1, slot %2, ").arg(QLatin1String(layout.spokenName)).arg(slot + 1);
            using ChartLayout::Box;
            round.names[slot] = makeBox(Picture1, ChartLayout::objectName({r, slot, Box::Name}),
                                        twipsRect({at.left, at.nameTop}, layout.nameSize),
                                        spoken + QLatin1String("name"));
            round.scores[slot] = makeBox(Picture1, ChartLayout::objectName({r, slot, Box::Score}),
                                         twipsRect({at.left, at.scoreTop}, layout.scoreSize),
                                         spoken + QLatin1String("score"));
            round.scores[slot]->setBackColor(ChartLayout::scoreBack);
            // In the tightest slots the score box overlaps the name box above
            // it: the name, descenders and accents included, stays whole.
            round.scores[slot]->stackUnder(round.names[slot]);
            if (slot % 2 == 0)
                continue;
            // The caption of a match follows its two slots.
            const std::size_t match = slot / 2;
            round.captions[match] =
                makeCaption(Picture1, ChartLayout::captionName(r, match),
                            twipsRect(layout.captionsAt[match], ChartLayout::captionSize),
                            round.captions.size() == 1
                                ? QStringLiteral("Game of the final")
                                : QStringLiteral("Game of %1, match %2")
                                      .arg(QLatin1String(layout.spokenName).toString().toLower())
                                      .arg(match + 1));
        }
    }
    txtWinner = makeBox(
        Picture1, ChartLayout::objectName({rounds.size(), 0, ChartLayout::Box::Winner}),
        twipsRect(ChartLayout::winnerAt, ChartLayout::winnerSize), QStringLiteral("Winner"));
    txtWinner->setBackColor(ChartLayout::winnerBack);
}

void frmVorrel::createLegend() {
    for (std::size_t i = 0; i < Label1.size(); ++i) {
        const ChartLayout::LegendEntry& entry = ChartLayout::legend[i];
        auto* label = new QLabel(QLatin1String(entry.caption), Picture1);
        label->setObjectName(ChartLayout::indexedName("Label1", i));
        label->setGeometry(twipsRect(entry.at, ChartLayout::legendSize));
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Colour::toQColor(entry.textColour));
        label->setPalette(p);
        Label1[i] = label;
    }
}

void frmVorrel::createButtons() {
    // Which member holds each command's button, and which handler its click
    // runs, in the order of the commands, so that each button finds its own
    // by its command; the checks below make a gap in either table a build error.
    using Command = ChartLayout::Command;
    static constexpr struct {
        Command command;
        QPushButton* frmVorrel::*button;
        void (frmVorrel::*click)();
    } handlers[] = {
        {Command::RandPlayers, &frmVorrel::cmdRandPlayers, &frmVorrel::cmdRandPlayersClick},
        {Command::RandMatches, &frmVorrel::cmdRandMatches, &frmVorrel::cmdRandMatchesClick},
        {Command::Update, &frmVorrel::cmdUpdate, &frmVorrel::cmdUpdateClick},
        {Command::Save, &frmVorrel::cmdSave, &frmVorrel::cmdSaveClick},
        {Command::Load, &frmVorrel::cmdLoad, &frmVorrel::cmdLoadClick},
        {Command::Print, &frmVorrel::cmdPrint, &frmVorrel::cmdPrintClick},
    };
    static_assert(
        [] {
            for (std::size_t i = 0; i < std::size(handlers); ++i) {
                int buttons = 0;
                for (const ChartLayout::Button& button : ChartLayout::buttons)
                    buttons += button.command == Command(i);
                if (handlers[i].command != Command(i) || buttons != 1)
                    return false;
            }
            return std::size(handlers) == std::size(ChartLayout::buttons);
        }(),
        "every command has one handler and one button");

    for (const ChartLayout::Button& button : ChartLayout::buttons) {
        auto* push = new QPushButton(QLatin1String(button.caption), Picture1);
        push->setObjectName(QLatin1String(button.objectName));
        push->setGeometry(twipsRect(button.at, {button.width, ChartLayout::buttonHeight}));
        // Return and Enter press the focused button, as Space does.
        push->setAutoDefault(true);
        const auto& handler = handlers[std::size_t(button.command)];
        this->*handler.button = push;
        connect(push, &QPushButton::clicked, this, handler.click);
    }
}

// The standard shortcuts work wherever the focus is in the window. Each
// presses its button, so it runs the button's handler as a click does; the
// quit key closes the window as its close box does.
void frmVorrel::createShortcuts() {
    const struct {
        QKeySequence::StandardKey key;
        QPushButton* button;
    } shortcuts[] = {
        {QKeySequence::Save, cmdSave},
        {QKeySequence::Open, cmdLoad},
        {QKeySequence::Print, cmdPrint},
    };
    for (const auto& shortcut : shortcuts)
        connect(new QShortcut(shortcut.key, this), &QShortcut::activated, shortcut.button,
                &QPushButton::click);
    // Ctrl+Q itself: not every platform's table of standard keys has a quit key.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this), &QShortcut::activated, this,
            &QWidget::close);
}

void frmVorrel::fixHighlightColours() {
    clrPlayer = ChartLayout::playerColour;
    clrScore = txtScore16[0]->backColor();
    clrWinner = ChartLayout::winnerColour;
    clrTie = ChartLayout::tieColour;
}

void frmVorrel::closeEvent(QCloseEvent* event) {
    event->accept();
    QCoreApplication::quit();
}

void frmVorrel::cmdUpdateClick() {
    cmdRandPlayers->setEnabled(false);
    cmdRandMatches->setEnabled(false);
    std::array<std::vector<Announcements::Match>, 4> results;
    for (std::size_t r = 0; r < rounds.size(); ++r)
        for (std::size_t i = 0; i < rounds[r].names.size(); i += 2)
            results[r].push_back(judgePair(rounds[r], i));
    ScreenReader::announce(this, [results = std::move(results), champion = txtWinner->text()] {
        return Announcements::update(results, champion);
    });
}

// Settles pair i (slots i and i + 1, match i / 2) of a round as the rules
// judge it: the winner goes on and both its boxes turn green, the loser's
// turn back to the player's and the score's colour, a tie turns all four
// blue. Each coloured box also says its state to a screen reader. A box
// already showing what the rules say is left alone, so a click that settles
// nothing new writes nothing; what did change is what the click settled anew.
Announcements::Match frmVorrel::judgePair(const Round& round, std::size_t i) {
    TextBox* const first[] = {round.names[i], round.scores[i]};
    TextBox* const second[] = {round.names[i + 1], round.scores[i + 1]};
    first[0]->setReadOnly(true);
    second[0]->setReadOnly(true);
    const Tournament::Judgement judged = Tournament::judge(
        {first[0]->text(), first[1]->text(), second[0]->text(), second[1]->text()});
    // Only a bye's score changes here.
    if (first[1]->text() != judged.firstScore)
        first[1]->setText(judged.firstScore);
    if (second[1]->text() != judged.secondScore)
        second[1]->setText(judged.secondScore);

    // Whether a box's state or the name gone on differs from before.
    bool changed = false;
    const auto paint = [&changed](TextBox* box, Colour::Bgr colour, const QString& state) {
        box->setBackColor(colour);
        if (box->accessibleDescription() != state) {
            box->setAccessibleDescription(state);
            changed = true;
        }
    };
    const auto settle = [&](TextBox* const(&winner)[2], TextBox* const(&loser)[2]) {
        paint(winner[0], clrWinner, QStringLiteral("winner"));
        paint(winner[1], clrWinner, QStringLiteral("winner"));
        paint(loser[0], clrPlayer, QStringLiteral("lost"));
        paint(loser[1], clrScore, QStringLiteral("lost"));
    };
    using Tournament::Outcome;
    switch (judged.outcome) {
    case Outcome::Open:
        break;
    case Outcome::FirstWins:
        settle(first, second);
        break;
    case Outcome::SecondWins:
        settle(second, first);
        break;
    case Outcome::Tie:
        for (TextBox* box : {first[0], first[1], second[0], second[1]})
            paint(box, clrTie, QStringLiteral("tie"));
        break;
    case Outcome::ByeGoesOn:
        break;
    }
    TextBox* const next = round.next[i / 2];
    if (judged.outcome != Outcome::Open && judged.outcome != Outcome::Tie &&
        next->text() != judged.advancing) {
        next->setText(judged.advancing);
        changed = true;
    }
    return {judged.outcome, judged.advancing, changed};
}

void frmVorrel::Shuffle(std::span<QString> list, int count) {
    Q_ASSERT(count >= 1 && std::size_t(count) <= list.size());
    RandomSource& random = programRandom();
    for (int pass = 1; pass <= 100; ++pass) {
        const auto a = std::size_t(std::floor(double(random.next()) * double(count)));
        const auto b = std::size_t(std::floor(double(random.next()) * double(count)));
        std::swap(list[a], list[b]);
    }
}

// Shuffles the 16 entrants, then packs them as the draw's rules say.
void frmVorrel::cmdRandPlayersClick() {
    std::array<QString, 16> players;
    for (std::size_t i = 0; i < players.size(); ++i)
        players[i] = txtVorrel16Name[i]->text();
    const QStringList before(players.cbegin(), players.cend());
    Shuffle(players, int(players.size()));
    const std::array<QString, 16> draw = Tournament::packDraw(players);
    for (std::size_t i = 0; i < draw.size(); ++i)
        txtVorrel16Name[i]->setText(draw[i]);
    ScreenReader::announce(this, [after = QStringList(draw.cbegin(), draw.cend()), before] {
        return Announcements::draw(after, before);
    });
}

// Draws a game for each of the 15 matches from games.ini beside the program,
// round by round, all on one pool. The file is read once, and every key of the
// click is answered from that one reading, so a list that changes on disk
// meanwhile cannot make the draw read for ever.
void frmVorrel::cmdRandMatchesClick() {
    const QString path = Desktop::programDirectory() + QStringLiteral("/games.ini");
    const ProfileFile games = FileLib::ReadIniFile(path);
    if (!games.error().isEmpty())
        qCInfo(logGames, "cannot read \"%ls\": %ls", qUtf16Printable(path),
               qUtf16Printable(games.error()));
    const auto allCaptions = [this] {
        QStringList captions;
        for (const Round& round : rounds)
            for (const QLabel* caption : round.captions)
                captions << caption->text();
        return captions;
    };
    const QStringList before = allCaptions();
    std::array<QString, Tournament::poolSize> pool;
    for (std::size_t r = 0; r < rounds.size(); ++r) {
        const Round& round = rounds[r];
        const QString section = QStringLiteral("Round%1").arg(r + 1);
        const QStringList list = Tournament::gameList(
            [&](int key) { return FileLib::ReadIniString(games, section, QString::number(key)); });
        if (list.isEmpty())
            qCInfo(logGames, "no games for [%ls] in \"%ls\"", qUtf16Printable(section),
                   qUtf16Printable(path));
        const int matches = int(round.captions.size());
        Shuffle(pool, Tournament::fillGamePool(pool, list, matches));
        for (int k = 0; k < matches; ++k)
            round.captions[k]->setText(pool[k]);
    }
    ScreenReader::announce(this, [after = allCaptions(), before, roundOf16 = lblMatch16.size()] {
        return Announcements::games(after.first(roundOf16), after, before);
    });
}

std::vector<TextBox*> frmVorrel::chartFileBoxes() const {
    std::vector<TextBox*> boxes;
    for (const ChartLayout::BoxAt& at : ChartLayout::chartFileOrder) {
        using ChartLayout::Box;
        if (at.kind == Box::Winner)
            boxes.push_back(txtWinner);
        else
            boxes.push_back(
                (at.kind == Box::Name ? rounds[at.round].names : rounds[at.round].scores)[at.slot]);
    }
    return boxes;
}

void frmVorrel::cmdSaveClick() {
    const QString path = ComDlgLib::ShowSaveDialog(QStringLiteral(".\\"), chartFilter, 0,
                                                   QStringLiteral("MyVorrel.vorrel"), QString());
    if (path.isEmpty())
        return;
    QStringList texts;
    for (const TextBox* box : chartFileBoxes())
        texts << box->text();
    const QString error = ChartFile::save(path, texts);
    if (!error.isEmpty())
        return Desktop::showMessage(this, QStringLiteral("Error: ") + error);
    ScreenReader::announce(
        this, [name = QFileInfo(path).fileName()] { return Announcements::saved(name); });
}

// Reads and checks the whole file before any box changes, so a file that
// fails leaves the chart as it was.
void frmVorrel::cmdLoadClick() {
    const QString path =
        ComDlgLib::ShowOpenDialog(QStringLiteral(".\\"), chartFilter, 0, QString(), QString());
    if (path.isEmpty())
        return;
    const ChartFile::Loaded chart = ChartFile::load(path);
    if (!chart.error.isEmpty()) {
        Desktop::showMessage(this, QStringLiteral("Error: ") + chart.error);
        return;
    }
    const std::vector<TextBox*> boxes = chartFileBoxes();
    bool changed = false;
    for (std::size_t line = 0; line < boxes.size(); ++line) {
        changed = changed || boxes[line]->text() != chart.lines[int(line)];
        boxes[line]->setText(chart.lines[int(line)]);
    }
    ScreenReader::announce(this, [name = QFileInfo(path).fileName(), changed] {
        return Announcements::loaded(name, changed);
    });
    // A name in the round of 8 means the draw has been played from. Only
    // spaces count as blank here.
    for (const TextBox* name : txtVorrel8Name) {
        const QString& text = name->text();
        if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c != u' '; })) {
            cmdRandPlayers->setEnabled(false);
            cmdRandMatches->setEnabled(false);
        }
    }
}

// Prints the window as the screen shows it, fitted to one page of the printer
// chosen in the print dialog.
void frmVorrel::cmdPrintClick() {
    PrintCommand::run(*this);
}
