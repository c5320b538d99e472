// SPDX-License-Identifier: GPL-3.0-or-later
// The value of the number written at the start of a text, as scores are read.
//
// Leading blanks (spaces and tabs) are skipped, then an optional sign, digits
// with at most one decimal point "." and an optional exponent ("e" or "E",
// an optional sign, digits) are read; reading stops at the first character
// that cannot continue the number. The decimal point is "." whatever the
// locale. There is no hexadecimal, "inf" or "nan": a text that does not start
// with a number is worth 0.
//
// A value too large for a double is an infinity of its sign, so it beats every
// finite value and ties with an infinity of the same sign; a value too small
// to tell from zero is 0. The result is never "not a number".
#pragma once

#include <QStringView>

namespace Number {

double leadingValue(QStringView text);

} // namespace Number
