// SPDX-License-Identifier: GPL-3.0-or-later
// Puts a fuzz input on disk, so that the readers are fuzzed the way the
// program uses them: through a real file. The files lie in a memory-backed
// folder where the system has one (/dev/shm), so that writing and syncing
// each input costs no disk time.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        abort();
}

// A path of the given name in a folder of the run's own.
inline QString inputPath(const char* name) {
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/vorrel-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/vorrel-fuzz-XXXXXX"));
    if (!dir.isValid())
        abort();
    return dir.filePath(QLatin1String(name));
}

// The bytes as a file of the given name in that folder.
inline QString writeInputFile(const char* name, const QByteArray& bytes) {
    const QString path = inputPath(name);
    writeFile(path, bytes);
    return path;
}
