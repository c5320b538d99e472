// The chart file: the 61 texts of the chart's boxes, one a line, in the order
// of the rounds (each slot's name, then its score), the winner last.
//
// Every line ends with CR LF. The file is Windows-1252, as Windows wrote it,
// unless a text holds a character Windows-1252 cannot, or its Windows-1252
// bytes would read back as UTF-8: then it is UTF-8 with a byte-order mark, so
// that every chart saved loads back exactly. A line ends at CR, at CR LF or
// at a lone LF; the last line may end at the end of the file; lines after the
// 61st are not read.
//
// This module only turns texts into files and back; which boxes the lines
// belong to is the window's business.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ChartFile {

inline constexpr int lineCount = 61;

// The first 61 lines must fit in this many bytes; no chart a person typed
// comes near it, and it keeps a huge file from being read whole.
inline constexpr qint64 maxChartBytes = qint64(64) << 20;

// The file's bytes for the texts.
QByteArray encode(const QStringList& texts);

// The lines of a file's bytes, at most 61 (fewer when the file ends first).
QStringList decode(QByteArrayView bytes);

// Writes the texts to path; the file is replaced only once it is complete.
// Returns a description of the failure, or the empty text.
QString save(const QString& path, const QStringList& texts);

struct Loaded {
    QStringList lines; // all 61 on success
    QString error;     // a description of the failure, or empty
};
Loaded load(const QString& path);

} // namespace ChartFile
