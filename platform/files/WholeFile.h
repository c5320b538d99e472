// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a file whole or not at all.
//
// The bytes go to a new file beside the old one, which replaces it only once
// they are all on the disk, so a full disk or a killed process leaves the old
// file as it was and no part of the new one. The new file keeps the old one's
// permissions. Where the folder lets no new file be made but the file itself
// may be written (a shared folder), it is written over in place instead.
#pragma once

#include <QByteArray>
#include <QString>

namespace WholeFile {

// Returns the system's description of the failure, or the empty text.
QString write(const QString& path, const QByteArray& bytes);

} // namespace WholeFile
