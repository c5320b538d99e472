// Puts a fuzz input on disk as a file of the given name, so that the readers
// are fuzzed the way the program uses them: through a real file.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

inline QString writeInputFile(const char* name, const QByteArray& bytes) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        abort();
    return path;
}
