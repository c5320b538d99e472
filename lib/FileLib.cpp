// SPDX-License-Identifier: GPL-3.0-or-later
#include "lib/FileLib.h"

ProfileFile FileLib::ReadIniFile(const QString& path) {
    return ProfileFile::read(path);
}

QString FileLib::ReadIniString(const ProfileFile& file, const QString& section,
                               const QString& key) {
    // A buffer of 256 characters, of which the reader may fill 255 less one for
    // the terminating zero it reserves: values are cut to 254 characters.
    constexpr int bufferSize = 256;
    QString buffer(bufferSize, QChar());
    const int count = file.getString(section, key, QString(), buffer, bufferSize - 1);
    return count != 0 ? buffer.first(count) : QString();
}

QString FileLib::ReadIniString(const QString& path, const QString& section, const QString& key) {
    return ReadIniString(ReadIniFile(path), section, key);
}
