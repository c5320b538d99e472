// SPDX-License-Identifier: GPL-3.0-or-later
// The texts and bytes of charts the file tests write and expect, spelled out
// here rather than made by the program.
#pragma once

#include <QByteArray>
#include <QStringList>

// The most characters a box holds, and the longest line Load accepts.
inline constexpr int boxLength = 1024;

// count lines, each the stem and its number: "Entrant 0", "Entrant 1", ...
inline QStringList numbered(const QString& stem, int count = 61) {
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("%1 %2").arg(stem).arg(i);
    return lines;
}

// ASCII lines, each ended by CR LF.
inline QByteArray crlfLines(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}
