// SPDX-License-Identifier: GPL-3.0-or-later
// Lines of a text, as every reader of the program splits them.
//
// A line ends at CR LF, at a lone CR or at a lone LF; the last line needs no
// line end, and a text that ends with a line end has no empty line after it.
// The same rule serves bytes (before they are decoded) and decoded text.
//
// Within a line, text holds no C0 control character other than TAB (NUL,
// form feed, escape, ...): no keyboard types them and no editor writes them
// into a line, while a binary file holds them within its first bytes. TAB
// comes with a name pasted from a table.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QStringView>

namespace TextLines {

// Whether a line of text may hold c.
constexpr bool holds(char16_t c) {
    return c >= 0x20 || c == u'\t';
}

// Where the line that starts at start ends, and where the line after it starts.
struct Line {
    qsizetype start, end, next;
};

template <typename View> Line lineAt(View text, qsizetype start) {
    qsizetype end = start;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    qsizetype next = end;
    if (next < text.size())
        next += text[next] == u'\r' && next + 1 < text.size() && text[next + 1] == u'\n' ? 2 : 1;
    return {start, end, next};
}

// The first maxLines lines of text (all of them when maxLines is negative).
template <typename View> QList<View> split(View text, qsizetype maxLines = -1) {
    QList<View> lines;
    for (qsizetype start = 0; start < text.size() && lines.size() != maxLines;) {
        const Line line = lineAt(text, start);
        lines << text.sliced(start, line.end - start);
        start = line.next;
    }
    return lines;
}

} // namespace TextLines
