// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ChartFile.h"

#include "platform/files/RegularFile.h"
#include "platform/files/TextCodec.h"
#include "platform/files/TextLines.h"
#include "platform/files/WholeFile.h"

#include <algorithm>

namespace {

QString quoted(const QString& path) {
    return QStringLiteral("\"%1\"").arg(path);
}

// Why no box can take the line, or the empty text.
QString lineFault(const QString& line) {
    if (line.size() > ChartFile::maxTextLength)
        return QStringLiteral("holds more than %1 characters, more than a box holds")
            .arg(ChartFile::maxTextLength);
    const auto stray = std::find_if(line.cbegin(), line.cend(),
                                    [](QChar c) { return !TextLines::holds(c.unicode()); });
    if (stray == line.cend())
        return QString();
    return QStringLiteral("holds the control character U+%1 at character %2, which no box holds")
        .arg(QString::number(stray->unicode(), 16).rightJustified(4, u'0').toUpper())
        .arg(stray - line.cbegin() + 1);
}

} // namespace

QByteArray ChartFile::encode(const QStringList& texts) {
    const QString text = texts.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    // Windows-1252 bytes that would read back as UTF-8, or that start like a
    // UTF-16 mark ("ÿþ" or "þÿ"), go as UTF-8 with its mark instead.
    if (const std::optional<QByteArray> ansi = TextCodec::toWindows1252(text))
        if (!TextCodec::isUtf8WithMultibyte(*ansi) && !TextCodec::hasUtf16Mark(*ansi))
            return *ansi;
    return QByteArray(TextCodec::utf8Bom) + text.toUtf8();
}

QStringList ChartFile::decode(QByteArrayView bytes) {
    QByteArrayView chart = bytes;
    if (!TextCodec::hasUtf16Mark(bytes)) {
        // Bytes and text break lines alike in the 8-bit encodings.
        qsizetype end = 0;
        for (int line = 0; line < lineCount && end < bytes.size(); ++line)
            end = TextLines::lineAt(bytes, end).next;
        chart = bytes.first(end);
    }
    const QString text = TextCodec::decode(chart);
    QStringList lines;
    for (QStringView line : TextLines::split(QStringView(text), lineCount))
        lines << line.toString();
    return lines;
}

QString ChartFile::save(const QString& path, const QStringList& texts) {
    if (const QString error = WholeFile::write(path, encode(texts)); !error.isEmpty())
        return QStringLiteral("cannot save %1: %2.").arg(quoted(path), error);
    return QString();
}

ChartFile::Loaded ChartFile::load(const QString& path) {
    const RegularFile::Contents contents = RegularFile::read(path, maxChartBytes);
    if (!contents.error.isEmpty())
        return {{}, QStringLiteral("cannot open %1: %2.").arg(quoted(path), contents.error)};
    // A file cut at maxChartBytes has a line longer than maxTextLength among
    // the ones read, so it is refused below like any other.
    const QStringList lines = decode(contents.bytes);
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (const QString fault = lineFault(lines[i]); !fault.isEmpty())
            return {{},
                    QStringLiteral("%1 is not a chart file: line %2 %3.")
                        .arg(quoted(path))
                        .arg(i + 1)
                        .arg(fault)};
    if (lines.isEmpty())
        return {lines, QStringLiteral("%1 is empty: a chart file has %2 lines.")
                           .arg(quoted(path))
                           .arg(lineCount)};
    if (lines.size() < lineCount)
        return {lines,
                QStringLiteral("%1 ends after line %2, before the chart does: a chart file has "
                               "%3 lines.")
                    .arg(quoted(path))
                    .arg(lines.size())
                    .arg(lineCount)};
    return {lines, QString()};
}
