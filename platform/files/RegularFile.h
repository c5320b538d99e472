// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the bytes of a regular file, and only of one.
//
// A named pipe, a device or a folder is refused before anything is read from
// it: opening a pipe for reading waits for a writer, and a device can go on
// giving bytes for ever. The file is opened once and read through that one
// descriptor, so a file that is replaced meanwhile is read whole as it was
// or, if it is cut short meanwhile, as far as it goes. Nothing is written.
#pragma once

#include <QByteArray>
#include <QString>

namespace RegularFile {

struct Contents {
    QByteArray bytes;
    bool larger = false; // the file holds more than the limit; bytes holds the limit
    QString error;       // why nothing could be read, or empty
};

// At most limit bytes from the start of the file at path.
Contents read(const QString& path, qint64 limit);

} // namespace RegularFile
