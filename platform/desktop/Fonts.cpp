// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/Fonts.h"

#include <fontconfig/fontconfig.h>
#include <malloc.h>

std::thread Fonts::readConfiguration() {
    // FcInit makes the configuration current for the whole process; Qt's own
    // FcInit then returns at once.
    return std::thread([] {
        FcInit();
        // glibc gives this thread a heap of its own, so that its many small
        // allocations do not wait on the main thread's (one heap for both
        // made start-up some 2 ms slower). What fontconfig freed there would
        // stay resident: hand those pages back.
        malloc_trim(0);
    });
}
