// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the system's font configuration (fontconfig's files and its caches of
// the installed fonts) on a thread of its own, so that this reading, the
// larger part of the first use of fonts, goes on while the program connects
// to the display. It picks, loads and draws no font.
#pragma once

#include <thread>

namespace Fonts {

// Starts reading the font configuration; join the thread returned before the
// first control is made. What Qt asks of fontconfig afterwards finds the
// configuration read.
std::thread readConfiguration();

} // namespace Fonts
