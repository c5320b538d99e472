// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Fonts.h"

#include <fontconfig/fontconfig.h>
#include <malloc.h>

std::thread Fonts::readConfiguration() {
    // One heap for all threads: glibc would give this thread a heap of its
    // own, whose pages, holding what fontconfig allocated and freed, stay
    // resident beside the main heap (0.1 MiB more at start-up). The
    // program's other threads allocate little.
    mallopt(M_ARENA_MAX, 1);
    // FcInit makes the configuration current for the whole process; Qt's own
    // FcInit then returns at once.
    return std::thread([] { FcInit(); });
}
