// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Fonts.h"

#include <fontconfig/fontconfig.h>

std::thread Fonts::readConfiguration() {
    // FcInit makes the configuration current for the whole process; Qt's own
    // FcInit then returns at once.
    return std::thread([] { FcInit(); });
}
