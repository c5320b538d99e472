// SPDX-License-Identifier: GPL-3.0-or-later
// The chart file: the 61 texts of the chart's boxes, one a line, in the order
// of the rounds (each slot's name, then its score), the winner last.
//
// Every line ends with CR LF. The file is Windows-1252, as Windows wrote it,
// unless a text holds a character Windows-1252 cannot, or its Windows-1252
// bytes would read back as UTF-8 or as UTF-16 (a first name that starts with
// "ÿþ" or "þÿ"): then it is UTF-8 with a byte-order mark, so
// that every chart saved loads back exactly. Reading takes any encoding that
// TextCodec knows (UTF-16 with its mark too), splits lines as TextLines does
// and reads no line after the 61st.
//
// A line holds at most maxTextLength characters, as a box does. A file with a
// longer line is refused whole rather than cut, since a cut line would be lost
// at the next save; the limit keeps loading a chart quick, and reading stops
// after maxChartBytes, so a huge file costs no more than a chart.
//
// A file whose lines hold a C0 control character other than TAB (NUL, form
// feed, escape, ..., as TextLines::holds says) is refused too: it is not
// text, and no box holds such a character (a box turns one pasted into a
// blank), so a file with one was never saved from a chart. Every binary
// format has them within its first lines (a PDF's UTF-16 strings and
// streams, a picture's header), while no chart does. TAB stays: a name
// pasted from a table brings one, and a box keeps it. Nothing above U+001F
// is refused: the five bytes that Windows-1252 leaves unassigned read as C1
// controls and must write back as the same bytes, and DEL is, like them, a
// byte that a chart from Windows may hold. The characters are judged once
// decoded, so a UTF-16 file's zero bytes are no NULs.
//
// This module only turns texts into files and back; which boxes the lines
// belong to is the window's business.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ChartFile {

inline constexpr int lineCount = 61;

// Forty times what the widest box shows; a box laying out a much longer text
// takes long enough to freeze the window when a chart is loaded.
inline constexpr int maxTextLength = 1024;

// 61 lines of maxTextLength characters, in the encoding that takes the most
// bytes for them (UTF-8: three bytes at most to a UTF-16 unit), with their
// line ends and a byte-order mark. A chart whose lines all fit always fits.
inline constexpr qint64 maxChartBytes = lineCount * (3 * maxTextLength + 2) + 3;

// The file's bytes for the texts.
QByteArray encode(const QStringList& texts);

// The lines of a file's bytes, at most 61 (fewer when the file ends first).
// Without a byte-order mark the encoding is judged on those lines alone.
QStringList decode(QByteArrayView bytes);

// Writes the texts to path as WholeFile does. Returns a description of the
// failure, or the empty text.
QString save(const QString& path, const QStringList& texts);

struct Loaded {
    QStringList lines; // all 61 on success
    QString error;     // a description of the failure, or empty
};
Loaded load(const QString& path);

} // namespace ChartFile
