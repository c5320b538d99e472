// Text as the program's files hold it.
//
// Files written on Windows are in Windows-1252; editors on Linux write UTF-8.
// A file is read as UTF-8 when it starts with the UTF-8 byte-order mark, or
// when it is valid UTF-8 and holds at least one multi-byte sequence (pure
// ASCII reads the same either way); otherwise as Windows-1252. The
// Windows-1252 table here is the one Windows itself uses, including its five
// unassigned bytes, which map to the C1 controls of the same number, so every
// byte reads as some character and every such character writes back as the
// same byte.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace TextCodec {

inline constexpr char utf8Bom[] = "\xEF\xBB\xBF";

// The whole text of a file's bytes, without a byte-order mark.
QString decode(QByteArrayView bytes);

bool isUtf8WithMultibyte(QByteArrayView bytes);

QString fromWindows1252(QByteArrayView bytes);

// The Windows-1252 bytes of a text, or nothing when the text holds a
// character that Windows-1252 cannot.
std::optional<QByteArray> toWindows1252(QStringView text);

} // namespace TextCodec
