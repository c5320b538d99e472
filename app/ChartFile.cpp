#include "app/ChartFile.h"

#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString quoted(const QString& path) {
    return QStringLiteral("\"%1\"").arg(path);
}

// Writes all of bytes; a disk that fills up takes part of a write first, and
// says why only when asked for the rest.
bool writeAll(QSaveFile& file, const QByteArray& bytes) {
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

} // namespace

QByteArray ChartFile::encode(const QStringList& texts) {
    const QString text = texts.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    if (const std::optional<QByteArray> ansi = TextCodec::toWindows1252(text))
        if (!TextCodec::isUtf8WithMultibyte(*ansi))
            return *ansi;
    return QByteArray(TextCodec::utf8Bom) + text.toUtf8();
}

QStringList ChartFile::decode(QByteArrayView bytes) {
    const QString text = TextCodec::decode(bytes);
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size() && lines.size() < lineCount) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        lines << text.sliced(start, end - start);
        start =
            end + (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n' ? 2 : 1);
    }
    return lines;
}

QString ChartFile::save(const QString& path, const QStringList& texts) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        !writeAll(file, encode(texts)) || !file.commit())
        return QStringLiteral("cannot save %1: %2.").arg(quoted(path), file.errorString());
    return QString();
}

ChartFile::Loaded ChartFile::load(const QString& path) {
    const QFileInfo info(path);
    // Opening a named pipe or a device could wait or read for ever.
    if (info.exists() && !info.isFile())
        return {{},
                QStringLiteral("cannot open %1: it is %2, not a file.")
                    .arg(quoted(path), info.isDir() ? QStringLiteral("a folder")
                                                    : QStringLiteral("a device or a pipe"))};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("cannot open %1: %2.").arg(quoted(path), file.errorString())};

    // Read until the 61st line end, a little at a time, counting line ends as
    // they come: CR, LF, and CR LF as one.
    QByteArray bytes;
    qsizetype scanned = 0;
    int lineEnds = 0;
    while (lineEnds < lineCount && !file.atEnd()) {
        if (bytes.size() > maxChartBytes)
            return {{},
                    QStringLiteral("%1 is not a chart file: its first %2 lines are larger "
                                   "than %3 MiB.")
                        .arg(quoted(path))
                        .arg(lineCount)
                        .arg(maxChartBytes >> 20)};
        const QByteArray chunk = file.read(1 << 16);
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError)
            return {{},
                    QStringLiteral("cannot read %1: %2.").arg(quoted(path), file.errorString())};
        bytes += chunk;
        for (; scanned < bytes.size() && lineEnds < lineCount; ++scanned) {
            const char c = bytes[scanned];
            const bool secondHalf = c == '\n' && scanned > 0 && bytes[scanned - 1] == '\r';
            if ((c == '\r' || c == '\n') && !secondHalf)
                ++lineEnds;
        }
    }
    const QStringList lines = decode(QByteArrayView(bytes).first(scanned));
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
