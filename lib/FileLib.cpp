// SPDX-License-Identifier: GPL-3.0-or-later
#include "lib/FileLib.h"

ProfileFile FileLib::ReadIniFile(const QString& path) {
    return ProfileFile::read(path);
}

QString FileLib::ReadIniString(const ProfileFile& file, const QString& section,
                               const QString& key) {
    // A buffer of 256 characters, of which the reader may fill 255 less one for
    // the terminating zero it reserves: values are cut to 254 characters. The
    // reader puts them at its start; starting empty, it holds just the value.
    constexpr int bufferSize = 256;
    QString buffer;
    const int count = file.getString(section, key, QString(), buffer, bufferSize - 1);
    buffer.truncate(count);
    return buffer;
}

QString FileLib::ReadIniString(const QString& path, const QString& section, const QString& key) {
    return ReadIniString(ReadIniFile(path), section, key);
}
