// SPDX-License-Identifier: GPL-3.0-or-later
// The window's icon, 32 by 32 pixels, drawn as text: each character of a row
// is one pixel, in the ink its key stands for. The same picture as the
// desktop's icon (desktop/org.vorrel.Vorrel.png).
//
// Held as plain data and not in an image format, so that making it takes no
// image reader at start-up (an XPM is read with the C library's scanf).
#pragma once

#include <QRgb>

namespace WindowIcon {

struct Ink {
    char key;
    QRgb argb;
};

constexpr Ink inks[] = {
    {' ', 0x00000000}, // none: the desktop shows through
    {'.', 0xff2b3544}, // the chart's ground
    {'w', 0xffffffff}, // an entrant's box
    {'l', 0xffb4c0ce}, // the lines between rounds
    {'y', 0xffffffc0}, // a semi-finalist's box
    {'g', 0xffc0ffc0}, // the winner's box
};

constexpr int size = 32;

// clang-format off
constexpr const char* rows[size] = {
    "                                ",
    "  ............................  ",
    " .............................. ",
    " .............................. ",
    " .............................. ",
    " ..wwwwwww..................... ",
    " ..wwwwwwwlll.................. ",
    " ...........l.................. ",
    " ...........l.................. ",
    " ...........lllyyyyyy.......... ",
    " ...........l..yyyyyyl......... ",
    " ...........l........l......... ",
    " ..wwwwwww..l........l......... ",
    " ..wwwwwwwlll........l......... ",
    " ....................l......... ",
    " ....................l..gggggg. ",
    " ....................l..gggggg. ",
    " ....................lllgggggg. ",
    " ....................l..gggggg. ",
    " ..wwwwwww...........l..gggggg. ",
    " ..wwwwwwwlll........l......... ",
    " ...........l........l......... ",
    " ...........l........l......... ",
    " ...........lllyyyyyyl......... ",
    " ...........l..yyyyyyl......... ",
    " ...........l.................. ",
    " ..wwwwwww..l.................. ",
    " ..wwwwwwwlll.................. ",
    " .............................. ",
    " .............................. ",
    "  ............................  ",
    "                                ",
};
// clang-format on

// Every row as wide as the icon, in keys of the inks only.
constexpr bool wellFormed() {
    for (const char* row : rows) {
        for (int x = 0; x < size; ++x) {
            bool inked = false;
            for (const Ink& ink : inks)
                inked = inked || (row[x] != '\0' && ink.key == row[x]);
            if (!inked)
                return false;
        }
        if (row[size] != '\0')
            return false;
    }
    return true;
}
static_assert(wellFormed());

} // namespace WindowIcon
