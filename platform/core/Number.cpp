// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Number.h"

#include <charconv>
#include <limits>
#include <string>

namespace {

// Exponents beyond this are out of range for any digit string a box can hold;
// stopping there keeps the sum below from overflowing.
constexpr long long exponentCap = 1'000'000'000;

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

double Number::leadingValue(QStringView text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    const auto at = [&](qsizetype k) { return k < n ? text[k].unicode() : char16_t(0); };

    while (at(i) == u' ' || at(i) == u'\t')
        ++i;

    bool negative = false;
    if (at(i) == u'+' || at(i) == u'-') {
        negative = at(i) == u'-';
        ++i;
    }

    // The digits without the point, and how many of them stand after it.
    std::string digits;
    long long fractionDigits = 0;
    bool seenPoint = false;
    for (;; ++i) {
        const char16_t c = at(i);
        if (isDigit(c)) {
            digits += char(c);
            fractionDigits += seenPoint;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (digits.empty())
        return 0.0;

    long long exponent = 0;
    if (at(i) == u'e' || at(i) == u'E') {
        qsizetype j = i + 1;
        bool negativeExponent = false;
        if (at(j) == u'+' || at(j) == u'-') {
            negativeExponent = at(j) == u'-';
            ++j;
        }
        for (; isDigit(at(j)); ++j)
            exponent = std::min(exponentCap, exponent * 10 + (at(j) - u'0'));
        if (negativeExponent)
            exponent = -exponent;
    }

    const auto firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos)
        return negative ? -0.0 : 0.0;
    digits.erase(0, firstNonZero);

    const long long scale = exponent - fractionDigits;
    const std::string number = digits + 'e' + std::to_string(scale);
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::scientific);
    if (result.ec == std::errc::result_out_of_range) {
        // The number is 0.ddd x 10^magnitude: far above 1 or far below it.
        const long long magnitude = (long long)digits.size() + scale;
        value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}
