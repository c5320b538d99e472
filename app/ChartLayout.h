// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's geometry and colours, as tables.
//
// Positions and sizes are in twips inside the chart container, colours are
// 0x00BBGGRR values. The window builds itself from these tables and nothing
// else holds a coordinate or a colour; platform/ turns both into Qt's units.
#pragma once

#include "platform/widgets/Colour.h"

#include <QString>
#include <array>
#include <span>

namespace ChartLayout {

struct Point {
    int x, y;
};

struct Size {
    int width, height;
};

struct Line {
    Point from, to;
};

// One slot of a round: its name box and, below it, its score box.
struct Slot {
    int left, nameTop, scoreTop;
};

// A round of the chart. Control names are the stems of the objectName of each
// array element ("txtVorrel16Name" gives "txtVorrel16Name_0", ...); the spoken
// name starts what a screen reader says of its boxes.
struct Round {
    const char* spokenName;
    const char* nameBoxes;
    const char* scoreBoxes;
    const char* captions;
    Size nameSize, scoreSize;
    std::span<const Slot> slotsAt;
    std::span<const Point> captionsAt;
};

inline constexpr Size clientArea{11880, 8595};
inline constexpr Point containerAt{0, 0};
inline constexpr Size containerSize{11835, 8565};
inline constexpr Size captionSize{1620, 225};

// clang-format off
inline constexpr Slot round16Slots[] = {
    {60, 60, 255},   {60, 675, 870},   {60, 1110, 1305}, {60, 1710, 1905},
    {60, 2145, 2340}, {60, 2760, 2955}, {60, 3195, 3390}, {60, 3810, 4005},
    {60, 4245, 4440}, {60, 4875, 5070}, {60, 5310, 5490}, {60, 5940, 6135},
    {60, 6375, 6555}, {60, 7005, 7200}, {60, 7440, 7605}, {60, 8055, 8250},
};
inline constexpr Point round16Captions[] = {
    {60, 450}, {45, 1500}, {60, 2550}, {60, 3600}, {45, 4650}, {60, 5700}, {60, 6765}, {45, 7815},
};

inline constexpr Slot round8Slots[] = {
    {2220, 360, 570},   {2220, 1410, 1620}, {2220, 2460, 2670}, {2220, 3480, 3690},
    {2220, 4530, 4740}, {2220, 5610, 5820}, {2220, 6660, 6870}, {2220, 7710, 7920},
};
inline constexpr Point round8Captions[] = {{2205, 975}, {2220, 3090}, {2220, 5175}, {2220, 7290}};

inline constexpr Slot round4Slots[] = {
    {4350, 870, 1080}, {4380, 2970, 3180}, {4380, 5070, 5280}, {4380, 7170, 7380}};
inline constexpr Point round4Captions[] = {{4395, 1995}, {4410, 6240}};

inline constexpr Slot finalSlots[] = {{6480, 1920, 2130}, {6480, 6120, 6330}};
inline constexpr Point finalCaptions[] = {{6510, 4200}};

// In the order "Update" judges them.
inline constexpr std::array<Round, 4> rounds{{
    {"Round of 16", "txtVorrel16Name", "txtScore16", "lblMatch16", {1600, 200}, {1605, 200},
     round16Slots, round16Captions},
    {"Round of 8", "txtVorrel8Name", "txtScore8", "lblMatch8", {1600, 225}, {1605, 225},
     round8Slots, round8Captions},
    {"Round of 4", "txtVorrel4Name", "txtScore4", "lblMatch4", {1600, 225}, {1605, 225},
     round4Slots, round4Captions},
    {"Final", "txtVorrel2Name", "txtScore2", "lblMatch2", {1600, 225}, {1605, 225}, finalSlots,
     finalCaptions},
}};

// clang-format on

// Where a box stands in the chart: a round (an index into rounds) and a slot
// of it, or the winner box, which stands after the last round.
enum class Box { Name, Score, Winner };
struct BoxAt {
    std::size_t round, slot;
    Box kind;
};

// The 61 boxes in the chart file's order: each round's slots in turn, name
// before score, then the winner.
inline constexpr std::array<BoxAt, 61> chartFileOrder = [] {
    std::array<BoxAt, 61> order{};
    std::size_t line = 0;
    for (std::size_t r = 0; r < rounds.size(); ++r)
        for (std::size_t slot = 0; slot < rounds[r].slotsAt.size(); ++slot) {
            order[line++] = {r, slot, Box::Name};
            order[line++] = {r, slot, Box::Score};
        }
    order[line] = {rounds.size(), 0, Box::Winner};
    return order;
}();

// The object name of one of a row of controls: its stem and its index,
// "txtScore8_3".
inline QString indexedName(const char* stem, std::size_t index) {
    return QStringLiteral("%1_%2").arg(QLatin1String(stem)).arg(index);
}

// The object name of a box ("txtVorrel16Name_0", ..., "txtWinner") and of a
// match caption ("lblMatch16_0", ..., "lblMatch2": the final's one caption
// has no index).
inline QString objectName(BoxAt at) {
    if (at.kind == Box::Winner)
        return QStringLiteral("txtWinner");
    const Round& round = rounds[at.round];
    return indexedName(at.kind == Box::Name ? round.nameBoxes : round.scoreBoxes, at.slot);
}
inline QString captionName(std::size_t round, std::size_t match) {
    const Round& layout = rounds[round];
    if (layout.captionsAt.size() == 1)
        return QLatin1String(layout.captions);
    return indexedName(layout.captions, match);
}

inline constexpr Point winnerAt{8670, 4140};
inline constexpr Size winnerSize{1600, 345};

struct LegendEntry {
    const char* caption;
    Colour::Bgr textColour;
    Point at;
};
inline constexpr Size legendSize{1695, 195};
inline constexpr LegendEntry legend[] = {
    {"Player in White", 0x00FFFFFF, {9165, 135}},
    {"Score in Yellow", 0x00C0FFFF, {9330, 390}},
    {"Winner in Green", 0x00C0FFC0, {9480, 645}},
};

// The buttons, in keyboard order: the order an organiser uses them in.
enum class Command { RandPlayers, RandMatches, Update, Save, Load, Print };
struct Button {
    Command command;
    const char* objectName;
    const char* caption;
    Point at;
    int width;
};
inline constexpr int buttonHeight = 315;
inline constexpr Button buttons[] = {
    {Command::RandPlayers, "cmdRandPlayers", "Randomize Players", {8760, 7530}, 1665},
    {Command::RandMatches, "cmdRandMatches", "Randomize Games", {8760, 7950}, 1665},
    {Command::Update, "cmdUpdate", "Update", {7650, 7950}, 1005},
    {Command::Save, "cmdSave", "Save", {10530, 7110}, 1005},
    {Command::Load, "cmdLoad", "Load", {10530, 7530}, 1005},
    {Command::Print, "cmdPrint", "Print", {10530, 7950}, 1005},
};

// One connector per match: the upper stub, the vertical bar, the lower stub and
// the stub towards the next round. Connectors 0-7 belong to the round of 16,
// 8-11 to the round of 8, 12-13 to the round of 4 and 14 to the final.
using Connector = std::array<Line, 4>;
// clang-format off
inline constexpr Connector connectors[] = {
    {{{{1770, 300}, {1950, 300}}, {{1950, 300}, {1950, 855}}, {{1770, 840}, {1950, 840}}, {{1950, 570}, {2130, 570}}}},
    {{{{1770, 1350}, {1950, 1350}}, {{1950, 1350}, {1950, 1905}}, {{1770, 1890}, {1950, 1890}}, {{1950, 1620}, {2130, 1620}}}},
    {{{{1770, 2400}, {1950, 2400}}, {{1950, 2400}, {1950, 2955}}, {{1770, 2940}, {1950, 2940}}, {{1950, 2670}, {2130, 2670}}}},
    {{{{1770, 3420}, {1950, 3420}}, {{1950, 3420}, {1950, 3975}}, {{1770, 3960}, {1950, 3960}}, {{1950, 3690}, {2130, 3690}}}},
    {{{{1770, 4500}, {1950, 4500}}, {{1950, 4500}, {1950, 5055}}, {{1770, 5040}, {1950, 5040}}, {{1950, 4770}, {2130, 4770}}}},
    {{{{1770, 5550}, {1950, 5550}}, {{1950, 5550}, {1950, 6105}}, {{1770, 6090}, {1950, 6090}}, {{1950, 5820}, {2130, 5820}}}},
    {{{{1770, 6630}, {1950, 6630}}, {{1950, 6630}, {1950, 7185}}, {{1770, 7170}, {1950, 7170}}, {{1950, 6900}, {2130, 6900}}}},
    {{{{1770, 7650}, {1950, 7650}}, {{1950, 7650}, {1950, 8205}}, {{1800, 8190}, {1980, 8190}}, {{1950, 7920}, {2130, 7920}}}},
    {{{{3930, 570}, {4110, 570}}, {{4110, 570}, {4110, 1650}}, {{3930, 1635}, {4110, 1635}}, {{4110, 1080}, {4290, 1080}}}},
    {{{{3930, 2640}, {4110, 2640}}, {{4110, 2640}, {4110, 3720}}, {{3930, 3705}, {4110, 3705}}, {{4110, 3150}, {4290, 3150}}}},
    {{{{3930, 4770}, {4110, 4770}}, {{4110, 4770}, {4110, 5850}}, {{3930, 5835}, {4110, 5835}}, {{4110, 5280}, {4290, 5280}}}},
    {{{{3930, 6870}, {4110, 6870}}, {{4110, 6870}, {4110, 7950}}, {{3930, 7935}, {4110, 7935}}, {{4110, 7380}, {4290, 7380}}}},
    {{{{6060, 1080}, {6240, 1080}}, {{6240, 1080}, {6240, 3200}}, {{6060, 3180}, {6240, 3180}}, {{6240, 2130}, {6420, 2130}}}},
    {{{{6060, 5280}, {6240, 5280}}, {{6240, 5280}, {6240, 7400}}, {{6060, 7380}, {6240, 7380}}, {{6240, 6330}, {6420, 6330}}}},
    {{{{8190, 2130}, {8370, 2130}}, {{8370, 2130}, {8370, 6310}}, {{8190, 6300}, {8370, 6300}}, {{8370, 4290}, {8550, 4290}}}},
};
// clang-format on

// Backgrounds of the boxes. Name boxes keep the toolkit's text-box colour.
inline constexpr Colour::Bgr scoreBack = 0x00C0FFFF;
inline constexpr Colour::Bgr winnerBack = 0x00C0FFC0;

// The highlights "Update" paints. The loser's score box returns to whatever
// background the first score box was given, so it is not listed here.
inline constexpr Colour::Bgr playerColour = 0x00FFFFFF;
inline constexpr Colour::Bgr winnerColour = Colour::rgb(200, 250, 200);
inline constexpr Colour::Bgr tieColour = Colour::rgb(200, 229, 255);

// The chart's look: a dark slate behind the boxes, so that the legend's white,
// yellow and green captions read clearly, light connector lines and captions,
// and a font small enough for the 200-twip boxes.
inline constexpr Colour::Bgr chartBackground = Colour::rgb(0x2B, 0x35, 0x44);
inline constexpr Colour::Bgr chartForeground = Colour::rgb(0xE6, 0xEC, 0xF2);
inline constexpr Colour::Bgr connectorColour = Colour::rgb(0xB4, 0xC0, 0xCE);
inline constexpr int fontPixelSize = 11;

} // namespace ChartLayout
