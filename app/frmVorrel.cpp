#include "app/frmVorrel.h"

#include "app/ChartCanvas.h"
#include "app/ChartLayout.h"
#include "platform/Desktop.h"
#include "platform/Number.h"
#include "platform/TextBox.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {

QRect twipsRect(ChartLayout::Point at, ChartLayout::Size size) {
    return Twips::rect(at.x, at.y, size.width, size.height);
}

QString elementName(const char* stem, int index) {
    return QStringLiteral("%1_%2").arg(QLatin1String(stem)).arg(index);
}

TextBox* makeBox(QWidget* parent, const QString& objectName, const QRect& geometry,
                 const QString& spokenName) {
    auto* box = new TextBox(parent);
    box->setObjectName(objectName);
    box->setGeometry(geometry);
    box->setAccessibleName(spokenName);
    return box;
}

QLabel* makeCaption(QWidget* parent, const QString& objectName, const QRect& geometry,
                    const QString& description) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    label->setAccessibleDescription(description);
    return label;
}

} // namespace

frmVorrel::frmVorrel(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      rounds{{
          {txtVorrel16Name, txtScore16, lblMatch16, txtVorrel8Name},
          {txtVorrel8Name, txtScore8, lblMatch8, txtVorrel4Name},
          {txtVorrel4Name, txtScore4, lblMatch4, txtVorrel2Name},
          {txtVorrel2Name, txtScore2, {&lblMatch2, 1}, {&txtWinner, 1}},
      }} {
    setObjectName(QStringLiteral("frmVorrel"));
    setWindowTitle(QStringLiteral("Vorrel"));
    setWindowIcon(QIcon(QStringLiteral(":/vorrel.xpm")));
    setFixedSize(twipsRect({0, 0}, ChartLayout::clientArea).size());
    QFont chartFont = font();
    chartFont.setPixelSize(ChartLayout::fontPixelSize);
    setFont(chartFont);

    Picture1 = new ChartCanvas(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twipsRect(ChartLayout::containerAt, ChartLayout::containerSize));

    createChart();
    createLegend();
    createButtons();

    centreOnScreen();
    fixHighlightColours();
    Desktop::keepOutOfTaskbar(this);
}

void frmVorrel::createChart() {
    for (std::size_t r = 0; r < rounds.size(); ++r) {
        const ChartLayout::Round& layout = ChartLayout::rounds[r];
        const Round& round = rounds[r];
        const bool single = round.captions.size() == 1;
        for (std::size_t slot = 0; slot < layout.slotsAt.size(); ++slot) {
            const ChartLayout::Slot& at = layout.slotsAt[slot];
            const QString spoken =
                QStringLiteral("%1, slot %2, ").arg(QLatin1String(layout.spokenName)).arg(slot + 1);
            round.names[slot] =
                makeBox(Picture1, elementName(layout.nameBoxes, int(slot)),
                        twipsRect({at.left, at.nameTop}, layout.nameSize), spoken + "name");
            round.scores[slot] =
                makeBox(Picture1, elementName(layout.scoreBoxes, int(slot)),
                        twipsRect({at.left, at.scoreTop}, layout.scoreSize), spoken + "score");
            round.scores[slot]->setBackColor(ChartLayout::scoreBack);
            if (slot % 2 == 0)
                continue;
            // The caption of a match follows its two slots.
            const std::size_t match = slot / 2;
            round.captions[match] = makeCaption(
                Picture1,
                single ? QLatin1String(layout.captions) : elementName(layout.captions, int(match)),
                twipsRect(layout.captionsAt[match], ChartLayout::captionSize),
                single ? QStringLiteral("Game of the final")
                       : QStringLiteral("Game of %1, match %2")
                             .arg(QLatin1String(layout.spokenName).toString().toLower())
                             .arg(match + 1));
        }
    }
    txtWinner = makeBox(Picture1, QStringLiteral("txtWinner"),
                        twipsRect(ChartLayout::winnerAt, ChartLayout::winnerSize),
                        QStringLiteral("Winner"));
    txtWinner->setBackColor(ChartLayout::winnerBack);
}

void frmVorrel::createLegend() {
    for (std::size_t i = 0; i < Label1.size(); ++i) {
        const ChartLayout::LegendEntry& entry = ChartLayout::legend[i];
        auto* label = new QLabel(QLatin1String(entry.caption), Picture1);
        label->setObjectName(elementName("Label1", int(i)));
        label->setGeometry(twipsRect(entry.at, ChartLayout::legendSize));
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Colour::toQColor(entry.textColour));
        label->setPalette(p);
        Label1[i] = label;
    }
}

void frmVorrel::createButtons() {
    for (const ChartLayout::Button& button : ChartLayout::buttons) {
        auto* push = new QPushButton(QLatin1String(button.caption), Picture1);
        push->setObjectName(QLatin1String(button.objectName));
        push->setGeometry(twipsRect(button.at, {button.width, ChartLayout::buttonHeight}));
        push->setAutoDefault(false);
        switch (button.command) {
        case ChartLayout::Command::RandPlayers:
            cmdRandPlayers = push;
            break;
        case ChartLayout::Command::RandMatches:
            cmdRandMatches = push;
            break;
        case ChartLayout::Command::Update:
            cmdUpdate = push;
            connect(push, &QPushButton::clicked, this, &frmVorrel::cmdUpdateClick);
            break;
        case ChartLayout::Command::Save:
            cmdSave = push;
            break;
        case ChartLayout::Command::Load:
            cmdLoad = push;
            break;
        case ChartLayout::Command::Print:
            cmdPrint = push;
            break;
        }
    }
}

// The window's outer edge goes to the middle of the screen, computed in twips
// in single precision. Before the window is first shown its frame is not known
// yet, so the outer size is the client size here.
void frmVorrel::centreOnScreen() {
    const QSizeF screen = Desktop::screenSizeTwips();
    const QSize outer = frameGeometry().size();
    const float left = float((screen.width() - Twips::fromPixels(outer.width())) / 2);
    const float top = float((screen.height() - Twips::fromPixels(outer.height())) / 2);
    move(int(std::lround(Twips::toPixels(left))), int(std::lround(Twips::toPixels(top))));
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

bool frmVorrel::isBye(const QString& name) {
    return name.toUpper() == QLatin1String("BYE");
}

void frmVorrel::cmdUpdateClick() {
    cmdRandPlayers->setEnabled(false);
    cmdRandMatches->setEnabled(false);
    for (const Round& round : rounds)
        for (std::size_t i = 0; i < round.names.size(); i += 2)
            judgePair(round, int(i));
}

// Settles pair i (slots i and i + 1, match i / 2) of a round, if both scores
// are entered. A bye scores 0 first; a tie with a bye in the first slot sends
// "Bye" on.
void frmVorrel::judgePair(const Round& round, int i) {
    TextBox* const firstName = round.names[i];
    TextBox* const secondName = round.names[i + 1];
    TextBox* const firstScore = round.scores[i];
    TextBox* const secondScore = round.scores[i + 1];
    TextBox* const next = round.next[i / 2];

    firstName->setReadOnly(true);
    secondName->setReadOnly(true);
    if (isBye(firstName->text()))
        firstScore->setText(QStringLiteral("0"));
    if (isBye(secondName->text()))
        secondScore->setText(QStringLiteral("0"));
    if (firstScore->text().isEmpty() || secondScore->text().isEmpty())
        return;

    const double a = Number::leadingValue(firstScore->text());
    const double b = Number::leadingValue(secondScore->text());
    const auto settle = [&](TextBox* winnerName, TextBox* winnerScore, TextBox* loserName,
                            TextBox* loserScore) {
        next->setText(winnerName->text());
        winnerName->setBackColor(clrWinner);
        winnerScore->setBackColor(clrWinner);
        loserName->setBackColor(clrPlayer);
        loserScore->setBackColor(clrScore);
    };
    if (b < a) {
        settle(firstName, firstScore, secondName, secondScore);
    } else if (b > a) {
        settle(secondName, secondScore, firstName, firstScore);
    } else if (isBye(firstName->text())) {
        next->setText(QStringLiteral("Bye"));
    } else {
        for (TextBox* box : {firstName, firstScore, secondName, secondScore})
            box->setBackColor(clrTie);
    }
}
