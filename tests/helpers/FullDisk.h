// SPDX-License-Identifier: GPL-3.0-or-later
// A small file system of its own, a tmpfs of the size given, mounted on a
// new folder for the life of the object, which a test fills up by writing
// more than it holds. Mounting needs root, of the machine or of a namespace
// of the test's own: CTest runs such a test through services/own-root, and
// one run without fails saying so.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <sys/mount.h>
#include <unistd.h>

struct FullDisk {
    explicit FullDisk(const char* size) {
        mounted = dir.isValid() &&
                  mount("tmpfs", qPrintable(dir.path()), "tmpfs", 0,
                        qPrintable(QStringLiteral("size=%1").arg(QLatin1String(size)))) == 0;
    }
    ~FullDisk() {
        if (mounted)
            umount(qPrintable(dir.path()));
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    QString path() const { return dir.path(); }
    QString filePath(const QString& name) const { return dir.filePath(name); }

    static bool possible() { return geteuid() == 0; }
    static constexpr const char* needs =
        "mounting a small file system needs root: run the test through tests/services/own-root";
    QTemporaryDir dir;
    bool mounted = false;
};
