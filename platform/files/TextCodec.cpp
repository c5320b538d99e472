// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/TextCodec.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>

namespace {

// Bytes 0x80 to 0x9F; the other bytes are their own code points.
constexpr std::array<char16_t, 32> high1252{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t from1252(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? high1252[byte - 0x80] : char16_t(byte);
}

std::optional<char> to1252(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (std::size_t i = 0; i < high1252.size(); ++i)
        if (high1252[i] == c)
            return char(0x80 + i);
    return std::nullopt;
}

bool isAscii(QByteArrayView bytes) {
    return std::none_of(bytes.begin(), bytes.end(),
                        [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

} // namespace

bool TextCodec::isUtf8WithMultibyte(QByteArrayView bytes) {
    if (isAscii(bytes))
        return false;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(bytes);
    return !utf8.hasError();
}

QString TextCodec::fromWindows1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (char c : bytes)
        *out++ = QChar(from1252(static_cast<unsigned char>(c)));
    return text;
}

bool TextCodec::hasUtf16Mark(QByteArrayView bytes) {
    return bytes.startsWith(utf16LeBom) || bytes.startsWith(utf16BeBom);
}

QString TextCodec::withoutLoneSurrogates(QString text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

QString TextCodec::decode(QByteArrayView bytes) {
    // Past the file's own mark, a U+FEFF that starts the text is a character
    // of it, which QString::fromUtf8 would drop. Stateless: a sequence cut
    // short at the end becomes U+FFFD instead of waiting for more bytes.
    const auto decoded = [bytes](QStringConverter::Encoding encoding, qsizetype mark) {
        QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom |
                                             QStringConverter::Flag::Stateless);
        return withoutLoneSurrogates(decoder(bytes.sliced(mark)));
    };
    if (bytes.startsWith(utf8Bom))
        return decoded(QStringConverter::Utf8, 3);
    if (bytes.startsWith(utf16LeBom))
        return decoded(QStringConverter::Utf16LE, 2);
    if (bytes.startsWith(utf16BeBom))
        return decoded(QStringConverter::Utf16BE, 2);
    // Most files are ASCII alone, which UTF-8 and Windows-1252 read alike, and
    // Qt's Latin-1 conversion goes many bytes at a time.
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    if (isUtf8WithMultibyte(bytes))
        return decoded(QStringConverter::Utf8, 0);
    return fromWindows1252(bytes);
}

std::optional<QByteArray> TextCodec::toWindows1252(QStringView text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (QChar c : text) {
        const std::optional<char> byte = to1252(c.unicode());
        if (!byte)
            return std::nullopt;
        *out++ = *byte;
    }
    return bytes;
}
