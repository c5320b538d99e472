// SPDX-License-Identifier: GPL-3.0-or-later
// FileLib: reading the games list.
//
// ReadIniString returns one value of a profile (INI) file, at most 254
// characters of it, or the empty text when the file, the section or the key
// is missing or cannot be read. It reports no error and writes nothing. The
// form that takes a path reads the file for that one value; a command that
// looks up many values reads the file once with ReadIniFile and asks that.
#pragma once

#include "platform/files/ProfileFile.h"

#include <QString>

namespace FileLib {

ProfileFile ReadIniFile(const QString& path);

QString ReadIniString(const ProfileFile& file, const QString& section, const QString& key);
QString ReadIniString(const QString& path, const QString& section, const QString& key);

} // namespace FileLib
