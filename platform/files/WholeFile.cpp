// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/WholeFile.h"

#include <QSaveFile>
#include <cerrno>
#include <unistd.h>

QString WholeFile::write(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    // A disk that fills up takes part of a write first, and says why only
    // when asked for the rest.
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            return file.errorString();
        written += n;
    }
    // Qt's commit syncs the new file too, but replaces the old one even when
    // the sync fails, though the bytes may then never reach the disk.
    if (::fdatasync(file.handle()) != 0)
        return qt_error_string(errno);
    if (!file.commit())
        return file.errorString();
    return QString();
}
