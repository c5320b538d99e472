// SPDX-License-Identifier: GPL-3.0-or-later
// While it lives, the process runs as an ordinary user (nobody), since root
// may read and write anything. The saved user stays root, so it can return.
// Run by an ordinary user, it changes nothing.
#pragma once

#include <QtGlobal>
#include <unistd.h>

struct AsOrdinaryUser {
    AsOrdinaryUser() {
        if (geteuid() == 0)
            dropped = setresgid(65534, 65534, 0) == 0 && setresuid(65534, 65534, 0) == 0;
    }
    ~AsOrdinaryUser() {
        if (dropped && (setresuid(0, 0, 0) != 0 || setresgid(0, 0, 0) != 0))
            qFatal("cannot return to root");
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;
    bool dropped = false;
};
