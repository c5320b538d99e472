// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes "Randomize Games" on the real window, from any bytes as games.ini
// beside the program to the 15 match captions. The fuzzer reads the games
// list itself, by a plain reading of the rules below, and checks each
// caption against it: at most 254 whole characters, a game of its round's
// list, no game on more matches than the pool holds copies of it, or, for a
// round without games, empty or a caption of the round before.
//
// The rules, as the games list's users write it:
// - lines end at CR LF, CR or LF; blanks at either end of a line do not
//   count; an empty line, or one whose first character is ";", is skipped;
// - a line that starts with "[" and holds a "]" opens the section named
//   between them (the last "]"), blanks round the name not counting; names
//   match without regard to case, and only the first section of a name is
//   read;
// - any other line is key=value at its first "=" (a line without one is a
//   key with an empty value); blanks round key and value do not count, a
//   value in a matching pair of quotes loses them; keys match without regard
//   to case, and the first line of a key wins;
// - a round's list is the values of the keys "1", "2", ... up to the first
//   missing or empty one, each cut to 254 characters (253 where the cut would
//   split a surrogate pair);
// - with g games for M matches the pool holds the list ceil(M / g) times.
#include "FuzzInput.h"
#include "app/ChartLayout.h"
#include "app/frmVorrel.h"
#include "platform/TextCodec.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

frmVorrel* window = nullptr;
QPushButton* randomizeGames = nullptr;
// Each round's captions, found once.
std::vector<QList<QLabel*>> captionLabels;
QWidget* notification = nullptr;

using Sections = QHash<QString, QHash<QString, QString>>;

// The sections named in wanted (in case-folded form), as the rules read them.
Sections readSections(const QString& text, const QStringList& wanted) {
    Sections sections;
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QHash<QString, QString>* reading = nullptr;
    for (const QString& raw : lines.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.lastIndexOf(u']');
            if (close < 0)
                continue;
            const QString name = line.mid(1, close - 1).trimmed().toCaseFolded();
            reading = !wanted.contains(name) || sections.contains(name) ? nullptr : &sections[name];
            continue;
        }
        if (!reading)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        const QString key = line.left(equals < 0 ? line.size() : equals).trimmed().toCaseFolded();
        QString value = equals < 0 ? QString() : line.mid(equals + 1).trimmed();
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        if (!reading->contains(key))
            reading->insert(key, value);
    }
    return sections;
}

QStringList gameList(const Sections& sections, const QString& section) {
    const QHash<QString, QString> keys = sections.value(section.toCaseFolded());
    QStringList list;
    for (int key = 1; !keys.value(QString::number(key)).isEmpty(); ++key) {
        QString game = keys.value(QString::number(key));
        if (game.size() > 254)
            game.truncate(game[253].isHighSurrogate() ? 253 : 254);
        list << game;
    }
    return list;
}

QStringList captions(std::size_t round) {
    QStringList list;
    for (const QLabel* caption : captionLabels[round])
        list << caption->text();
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
    writeInputFile("games.ini", {});
    if (!QFile::link(inputPath("games.ini"), beside))
        abort();
    window = new frmVorrel;
    randomizeGames = window->findChild<QPushButton*>(QStringLiteral("cmdRandMatches"));
    for (std::size_t round = 0; round < ChartLayout::rounds.size(); ++round) {
        captionLabels.emplace_back();
        for (std::size_t match = 0; match < ChartLayout::rounds[round].captionsAt.size(); ++match) {
            auto* caption = window->findChild<QLabel*>(ChartLayout::captionName(round, match));
            if (!caption)
                abort();
            captionLabels.back() << caption;
        }
    }
    if (!randomizeGames)
        abort();
    // The first caption set loads the fonts, which stay loaded: not a leak of an input's.
    randomizeGames->click();
    notification = window->findChild<QWidget*>(QStringLiteral("announcement"));
    if (!notification)
        abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    writeInputFile("games.ini", bytes);
    randomizeGames->click();

    // The rounds' sections, by their case-folded names.
    static const QStringList rounds = [] {
        QStringList names;
        for (std::size_t round = 0; round < ChartLayout::rounds.size(); ++round)
            names << QStringLiteral("round%1").arg(round + 1);
        return names;
    }();
    // The program reads at most 1 MiB of a games list; a larger one has no games.
    const Sections sections =
        bytes.size() > (1 << 20) ? Sections() : readSections(TextCodec::decode(bytes), rounds);
    QStringList before;
    for (std::size_t round = 0; round < ChartLayout::rounds.size(); ++round) {
        const QStringList list = gameList(sections, rounds[qsizetype(round)]);
        const QStringList shown = captions(round);
        const qsizetype copies =
            list.isEmpty() ? 0 : (shown.size() + list.size() - 1) / list.size();
        for (const QString& caption : shown) {
            if (caption.size() > 254 || TextCodec::withoutLoneSurrogates(caption) != caption)
                abort();
            const bool fromList =
                list.contains(caption) && shown.count(caption) <= copies * list.count(caption);
            const bool leftOver = list.isEmpty() && (caption.isEmpty() || before.contains(caption));
            if (!fromList && !leftOver)
                abort();
        }
        before = shown;
    }
    // The window keeps what the click wrote (the captions, the sentence for
    // a screen reader); cleared, each input frees what it allocated, so that
    // the leak check of an input runs only where memory was really kept.
    for (const QList<QLabel*>& round : captionLabels)
        for (QLabel* caption : round)
            caption->clear();
    notification->setAccessibleName(QString());
    return 0;
}
