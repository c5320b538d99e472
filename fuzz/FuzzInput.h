// SPDX-License-Identifier: GPL-3.0-or-later
// Puts a fuzz input on disk, so that the readers are fuzzed the way the
// program uses them: through a real file.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        abort();
}

// The bytes as a file of the given name in a folder of the run's own.
inline QString writeInputFile(const char* name, const QByteArray& bytes) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(name));
    writeFile(path, bytes);
    return path;
}
