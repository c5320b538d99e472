// SPDX-License-Identifier: GPL-3.0-or-later
// Text as the program's files hold it.
//
// Files written on Windows are in Windows-1252, or in UTF-16 where Notepad
// saved them as "Unicode"; editors on Linux write UTF-8. A file that starts
// with a byte-order mark is read as the mark says: UTF-8, UTF-16 little-endian
// or UTF-16 big-endian. Without a mark it is read as UTF-8 when it is valid
// UTF-8 and holds at least one multi-byte sequence (pure ASCII reads the same
// either way); otherwise as Windows-1252. A sequence that is invalid or cut
// short becomes U+FFFD where it stands, as does a lone UTF-16 surrogate, so a
// decoded text is always whole UTF-16 and nothing is dropped. The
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
inline constexpr char utf16LeBom[] = "\xFF\xFE";
inline constexpr char utf16BeBom[] = "\xFE\xFF";

// The whole text of a file's bytes, without a byte-order mark.
QString decode(QByteArrayView bytes);

// Whether the bytes start with a UTF-16 byte-order mark of either order.
bool hasUtf16Mark(QByteArrayView bytes);

// The text with each lone surrogate (half of a pair without the other half)
// replaced by U+FFFD.
QString withoutLoneSurrogates(QString text);

bool isUtf8WithMultibyte(QByteArrayView bytes);

QString fromWindows1252(QByteArrayView bytes);

// The Windows-1252 bytes of a text, or nothing when the text holds a
// character that Windows-1252 cannot.
std::optional<QByteArray> toWindows1252(QStringView text);

} // namespace TextCodec
