// SPDX-License-Identifier: GPL-3.0-or-later
// Puts a fuzz input on disk, so that the readers are fuzzed the way the
// program uses them: through a real file. The files lie in a memory-backed
// folder where the system has one (/dev/shm), so that writing and syncing
// each input costs no disk time.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

// A file of the given name in a folder of the run's own, which each input
// writes anew. Its path is made once; each write is an open, a write and a
// close of the system's, with none of QFile's objects and buffers, since it
// happens on every input and is no part of what is fuzzed.
class InputFile {
public:
    explicit InputFile(const char* name)
        : filePath(folder().filePath(QLatin1String(name))),
          encodedPath(QFile::encodeName(filePath)) {}

    const QString& path() const { return filePath; }

    // The file holds bytes alone.
    void write(QByteArrayView bytes) const {
        const int fd =
            ::open(encodedPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), std::size_t(bytes.size())) != bytes.size() ||
            ::close(fd) != 0)
            abort();
    }

private:
    static const QTemporaryDir& folder() {
        static const QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                           ? QStringLiteral("/dev/shm/vorrel-fuzz-XXXXXX")
                                           : QDir::tempPath() +
                                                 QStringLiteral("/vorrel-fuzz-XXXXXX"));
        if (!dir.isValid())
            abort();
        return dir;
    }

    QString filePath;
    QByteArray encodedPath;
};
