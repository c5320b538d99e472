// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes "Randomize Games" on the real window with games lists that it
// writes itself, so that it knows the answer. From the input it chooses
// first the games of each round, then how the list spells them: the order of
// the sections and of the keys, the case of the section names, blanks round
// names, keys and values, quotes round a value, comments, blank lines, lines
// that must not count (a key before any section, other sections, a second
// section of a round's name, a second line of a key, keys after the list has
// ended, a key with a leading zero), the line ends (CR LF, LF or CR) and the
// encoding (Windows-1252, UTF-8 with or without its mark, UTF-16 of either
// order with its mark). Each round's 15 captions are then checked against
// the games chosen for it:
// - a round with g games over its M matches shows games of its list, none
//   more often than the pool holds it: the list ceil(M / g) times over; a
//   game longer than a caption holds shows its first 254 characters (253
//   where the cut would split a surrogate pair);
// - a round without games: the round of 16 shows eight empty captions; a
//   later round one empty caption and, in some order, the captions of
//   matches 1 to M - 1 of the round before; the final one empty caption.
#include "FuzzInput.h"
#include "app/frmVorrel.h"
#include "platform/desktop/ScreenReader.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <initializer_list>
#include <numeric>
#include <optional>
#include <vector>

namespace {

// The letters games are spelled with: one character each (a surrogate pair
// for the one beyond the first plane), with its byte in Windows-1252, or -1
// where the code page has none. The bytes from 0x80 to 0x9F are those of the
// code page's published mapping, its five unassigned bytes read as the C1
// controls of the same number; from 0xA0 on a byte is its own character.
// "#" is no letter: it marks the lines that must not count.
struct Letter {
    char16_t units[2];
    int windows1252;
};
constexpr Letter letters[] = {
    {{u'a'}, 'a'},    {{u'Z'}, 'Z'},    {{u'7'}, '7'},    {{u' '}, ' '},    {{u'\t'}, '\t'},
    {{u'='}, '='},    {{u';'}, ';'},    {{u'['}, '['},    {{u']'}, ']'},    {{u'"'}, '"'},
    {{u'\''}, '\''},  {{u'<'}, '<'},    {{u'&'}, '&'},    {{u'\0'}, 0},     {{0x20AC}, 0x80},
    {{0x0081}, 0x81}, {{0x201A}, 0x82}, {{0x0192}, 0x83}, {{0x201E}, 0x84}, {{0x2026}, 0x85},
    {{0x2020}, 0x86}, {{0x2021}, 0x87}, {{0x02C6}, 0x88}, {{0x2030}, 0x89}, {{0x0160}, 0x8A},
    {{0x2039}, 0x8B}, {{0x0152}, 0x8C}, {{0x008D}, 0x8D}, {{0x017D}, 0x8E}, {{0x008F}, 0x8F},
    {{0x0090}, 0x90}, {{0x2018}, 0x91}, {{0x2019}, 0x92}, {{0x201C}, 0x93}, {{0x201D}, 0x94},
    {{0x2022}, 0x95}, {{0x2013}, 0x96}, {{0x2014}, 0x97}, {{0x02DC}, 0x98}, {{0x2122}, 0x99},
    {{0x0161}, 0x9A}, {{0x203A}, 0x9B}, {{0x0153}, 0x9C}, {{0x009D}, 0x9D}, {{0x017E}, 0x9E},
    {{0x0178}, 0x9F}, {{0x00A0}, 0xA0}, {{0x00BD}, 0xBD}, {{0x00C3}, 0xC3}, {{0x00DF}, 0xDF},
    {{0x00E9}, 0xE9}, {{0x00FF}, 0xFF}, {{0x0141}, -1},   {{0x674E}, -1},   {{0xD83D, 0xDE00}, -1},
};

// The matches of each round, from the round of 16 ("Round1") to the final
// ("Round4"), and the object names of their captions.
constexpr std::array<int, 4> matchesOf{8, 4, 2, 1};
QString captionName(std::size_t round, int match) {
    return round == 3 ? QStringLiteral("lblMatch2")
                      : QStringLiteral("lblMatch%1_%2").arg(16 >> round).arg(match);
}

frmVorrel* window = nullptr;
QPushButton* randomizeGames = nullptr;
std::array<QList<QLabel*>, 4> captionLabels;

QString chooseGame(FuzzedDataProvider& input) {
    QString game;
    game.reserve(24);
    for (int length = input.ConsumeIntegralInRange(1, 12); length > 0; --length) {
        const Letter& letter =
            letters[input.ConsumeIntegralInRange<std::size_t>(0, std::size(letters) - 1)];
        game += QChar(letter.units[0]);
        if (letter.units[1])
            game += QChar(letter.units[1]);
    }
    // Now and then one longer than a caption holds.
    if (input.ConsumeIntegralInRange(0, 15) == 0)
        while (game.size() <= 254)
            game += game;
    return game;
}

// What a caption shows of a game.
QString shown(QString game) {
    if (game.size() > 254)
        game.truncate(game[253].isHighSurrogate() ? 253 : 254);
    return game;
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == QChar(0x00A0);
}

// The parts in a line, with up to two blanks (spaces or tabs) before each
// part and after the last.
QString spaced(FuzzedDataProvider& input, std::initializer_list<QStringView> parts) {
    QString line;
    line.reserve(
        std::accumulate(parts.begin(), parts.end(), qsizetype(2),
                        [](qsizetype size, QStringView part) { return size + part.size() + 2; }));
    const auto addBlanks = [&] {
        for (int count = input.ConsumeIntegralInRange(0, 2); count > 0; --count)
            line += input.ConsumeBool() ? u' ' : u'\t';
    };
    for (QStringView part : parts) {
        addBlanks();
        line += part;
    }
    addBlanks();
    return line;
}

// A game as the value of its key: in quotes where its ends would otherwise
// be lost (blanks, or a pair of quotes of its own), and in quotes now and
// then where they would not.
QString value(FuzzedDataProvider& input, const QString& game) {
    const bool ownQuotes =
        (game.front() == u'"' || game.front() == u'\'') && game.back() == game.front();
    const bool quoted =
        isBlank(game.front()) || isBlank(game.back()) || ownQuotes || input.ConsumeBool();
    if (!quoted)
        return game;
    const QChar quote = input.ConsumeBool() ? u'"' : u'\'';
    return quote + game + quote;
}

QString keyLine(FuzzedDataProvider& input, QStringView key, QStringView text) {
    return spaced(input, {key, u"=", text});
}

QString sectionLine(FuzzedDataProvider& input, QStringView name) {
    QString spelled;
    spelled.reserve(name.size());
    for (QChar c : name)
        spelled += input.ConsumeBool() ? c.toUpper() : c.toLower();
    if (input.ConsumeBool())
        return spaced(input, {u"[", spelled, u"]", u"; #a note"});
    return spaced(input, {u"[", spelled, u"]"});
}

// A line of a round of the given games that must not count, of a kind from
// 0 to decoyKinds - 1.
constexpr int decoyKinds = 7;
QString decoy(FuzzedDataProvider& input, int kind, qsizetype games) {
    switch (kind) {
    case 0:
        return spaced(input, {u";1=#comment"});
    case 1:
        return spaced(input, {});
    case 2:
        return keyLine(input, u"01", u"#leading zero");
    case 3:
        return keyLine(input, u"x", u"#not a number");
    case 4:
        return keyLine(input, QString::number(games + 2), u"#after the end");
    case 5:
        return keyLine(input, QString::number(games + 1), {});
    default:
        return spaced(input, {QString::number(games + 1)});
    }
}

// Puts line at a place of lines chosen by the input.
void insertSomewhere(FuzzedDataProvider& input, QStringList& lines, const QString& line) {
    lines.insert(input.ConsumeIntegralInRange<qsizetype>(0, lines.size()), line);
}

// The lines of one round's section: its games' keys in some order, with lines
// that must not count among them.
QStringList sectionLines(FuzzedDataProvider& input, const QStringList& games) {
    QStringList lines;
    for (qsizetype i = 0; i < games.size(); ++i)
        lines << keyLine(input, QString::number(i + 1), value(input, games[i]));
    for (qsizetype i = lines.size() - 1; i > 0; --i)
        lines.swapItemsAt(i, input.ConsumeIntegralInRange<qsizetype>(0, i));
    for (int kind = 0; kind < decoyKinds; ++kind)
        if (input.ConsumeIntegralInRange(0, 3) == 0)
            insertSomewhere(input, lines, decoy(input, kind, games.size()));
    // A second line of a key: the first one counts.
    if (!games.isEmpty() && input.ConsumeBool())
        lines << keyLine(input,
                         QString::number(input.ConsumeIntegralInRange<qsizetype>(1, games.size())),
                         u"#second line");
    return lines;
}

// The whole games list as lines.
QStringList listLines(FuzzedDataProvider& input, const std::array<QStringList, 4>& games) {
    QList<QStringList> sections;
    QStringList repeated;
    for (std::size_t round = 0; round < games.size(); ++round) {
        const QString name = QStringLiteral("Round%1").arg(round + 1);
        // A round without games may also have no section at all.
        if (games[round].isEmpty() && input.ConsumeBool())
            continue;
        sections << (QStringList{sectionLine(input, name)} + sectionLines(input, games[round]));
        if (input.ConsumeIntegralInRange(0, 3) == 0)
            repeated << sectionLine(input, name) << QStringLiteral("1=#second section");
    }
    for (const char16_t* other : {u"Round5", u"Round01", u"Round 1", u"Games"})
        if (input.ConsumeIntegralInRange(0, 3) == 0)
            sections << QStringList{sectionLine(input, other), QStringLiteral("1=#other section")};
    for (qsizetype i = sections.size() - 1; i > 0; --i)
        sections.swapItemsAt(i, input.ConsumeIntegralInRange<qsizetype>(0, i));
    QStringList lines;
    if (input.ConsumeBool())
        lines << QStringLiteral("; #games for the club night");
    if (input.ConsumeBool())
        lines << QStringLiteral("1=#before any section");
    for (const QStringList& section : sections)
        lines += section;
    return lines + repeated;
}

QString joined(FuzzedDataProvider& input, const QStringList& lines) {
    static const QStringView ends[] = {u"\r\n", u"\n", u"\r"};
    QString text;
    text.reserve(std::accumulate(
        lines.begin(), lines.end(), qsizetype(0),
        [](qsizetype size, const QString& line) { return size + line.size() + 2; }));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 < lines.size() || input.ConsumeBool())
            text += ends[input.ConsumeIntegralInRange(0, 2)];
    }
    return text;
}

// The text in Windows-1252, where every character has a byte there and the
// bytes cannot be taken for UTF-8 (no byte that starts a UTF-8 sequence
// followed by one that continues it), which the program would read as such.
std::optional<QByteArray> inWindows1252(const QString& text) {
    static const std::vector<int> bytes = [] {
        std::vector<int> table(0x10000, -1);
        for (int ascii = 0; ascii < 0x80; ++ascii)
            table[std::size_t(ascii)] = ascii;
        for (const Letter& letter : letters)
            if (letter.units[1] == 0)
                table[letter.units[0]] = letter.windows1252;
        return table;
    }();
    QByteArray encoded(text.size(), Qt::Uninitialized);
    char* out = encoded.data();
    int last = 0;
    for (QChar c : text) {
        const int byte = bytes[c.unicode()];
        if (byte < 0 || (last >= 0xC2 && last <= 0xF4 && byte >= 0x80 && byte <= 0xBF))
            return std::nullopt;
        *out++ = char(byte);
        last = byte;
    }
    return encoded;
}

QByteArray inUtf16(const QString& text, bool bigEndian) {
    QByteArray bytes(2 + 2 * text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    *out++ = bigEndian ? '\xFE' : '\xFF';
    *out++ = bigEndian ? '\xFF' : '\xFE';
    for (QChar c : text) {
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        *out++ = bigEndian ? high : low;
        *out++ = bigEndian ? low : high;
    }
    return bytes;
}

// The text in an encoding the input chooses; UTF-8 where it chose
// Windows-1252 and the code page cannot hold the text.
QByteArray encoded(FuzzedDataProvider& input, const QString& text) {
    switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0:
        if (const auto windows = inWindows1252(text))
            return *windows;
        return text.toUtf8();
    case 1:
        return text.toUtf8();
    case 2:
        return "\xEF\xBB\xBF" + text.toUtf8();
    case 3:
        return inUtf16(text, false);
    default:
        return inUtf16(text, true);
    }
}

// A list of captions as it can be printed: control characters as \xNN.
QByteArray printable(const QStringList& captions) {
    QString text;
    for (QChar c : captions.join(u'|'))
        text += c.unicode() < 0x20 ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'))
                                   : QString(c);
    return text.toUtf8();
}

[[noreturn]] void fail(std::size_t round, const QStringList& expected, const QStringList& seen) {
    fprintf(stderr, "round %zu: expected from [%s], shown [%s]\n", round + 1,
            printable(expected).constData(), printable(seen).constData());
    abort();
}

QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    // The program reads games.ini beside itself: there a link to the input's
    // file in the memory-backed folder.
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/games.ini");
    QFile::remove(beside);
    const InputFile list("games.ini");
    list.write({});
    if (!QFile::link(list.path(), beside))
        abort();
    window = new frmVorrel;
    randomizeGames = window->findChild<QPushButton*>(QStringLiteral("cmdRandMatches"));
    if (!randomizeGames)
        abort();
    for (std::size_t round = 0; round < matchesOf.size(); ++round)
        for (int match = 0; match < matchesOf[round]; ++match) {
            auto* caption = window->findChild<QLabel*>(captionName(round, match));
            if (!caption)
                abort();
            captionLabels[round] << caption;
        }
    // The first caption set loads the fonts, which stay loaded: not a leak of an input's.
    randomizeGames->click();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    std::array<QStringList, 4> games;
    for (QStringList& round : games)
        for (int count = input.ConsumeIntegralInRange(0, 12); count > 0; --count)
            round << chooseGame(input);
    const QString text = joined(input, listLines(input, games));
    static const InputFile list("games.ini");
    list.write(encoded(input, text));
    randomizeGames->click();

    QStringList before;
    for (std::size_t round = 0; round < games.size(); ++round) {
        QStringList seen;
        for (const QLabel* caption : captionLabels[round])
            seen << caption->text();
        const int matches = matchesOf[round];
        if (!games[round].isEmpty()) {
            // Each caption takes one entry of the pool.
            QStringList pool;
            const qsizetype copies = (matches + games[round].size() - 1) / games[round].size();
            for (qsizetype copy = 0; copy < copies; ++copy)
                for (const QString& game : games[round])
                    pool << shown(game);
            QStringList left = pool;
            for (const QString& caption : seen)
                if (!left.removeOne(caption))
                    fail(round, pool, seen);
        } else {
            const QStringList expected =
                QStringList{QString()} +
                (round == 0 ? QStringList(matches - 1, QString()) : before.mid(1, matches - 1));
            if (sorted(seen) != sorted(expected))
                fail(round, expected, seen);
        }
        before = seen;
    }
    // The window keeps what the click wrote: the captions, and the lists of
    // captions that the screen reader's sentence is made from when asked.
    // Cleared, each input frees what it allocated, so that the leak check of
    // an input runs only where memory was really kept.
    for (const QList<QLabel*>& round : captionLabels)
        for (QLabel* caption : round)
            caption->clear();
    ScreenReader::announce(window, [] { return QString(); });
    return 0;
}
