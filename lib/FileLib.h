// FileLib: reading the games list.
//
// ReadIniString returns one value of a profile (INI) file, at most 254
// characters of it, or the empty text when the file, the section or the key
// is missing or cannot be read. It reports no error and writes nothing.
#pragma once

#include <QString>

namespace FileLib {

QString ReadIniString(const QString& path, const QString& section, const QString& key);

} // namespace FileLib
