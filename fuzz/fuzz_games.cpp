// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes "Randomize Games" on the real window, from any bytes as games.ini
// beside the program to the 15 match captions: each caption is a game of its
// round's list, cut to at most 254 whole characters, or, for a round without
// games, empty or a caption of the round before.
#include "FuzzInput.h"
#include "app/ChartLayout.h"
#include "app/Tournament.h"
#include "app/frmVorrel.h"
#include "lib/FileLib.h"
#include "platform/TextCodec.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <cstdint>
#include <cstdlib>

namespace {

frmVorrel* window = nullptr;

QStringList captions(std::size_t round) {
    QStringList list;
    for (std::size_t match = 0; match < ChartLayout::rounds[round].captionsAt.size(); ++match)
        list << window->findChild<QLabel*>(ChartLayout::captionName(round, match))->text();
    return list;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    window = new frmVorrel;
    // The first caption set loads the fonts, which stay loaded: not a leak of an input's.
    window->findChild<QPushButton*>(QStringLiteral("cmdRandMatches"))->click();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/games.ini");
    writeFile(path, bytes);
    window->findChild<QPushButton*>(QStringLiteral("cmdRandMatches"))->click();

    const ProfileFile games = FileLib::ReadIniFile(path);
    QStringList before;
    for (std::size_t round = 0; round < ChartLayout::rounds.size(); ++round) {
        const QString section = QStringLiteral("Round%1").arg(round + 1);
        const QStringList list = Tournament::gameList(
            [&](int key) { return FileLib::ReadIniString(games, section, QString::number(key)); });
        const QStringList shown = captions(round);
        for (const QString& caption : shown) {
            if (caption.size() > 254 || TextCodec::withoutLoneSurrogates(caption) != caption)
                abort();
            const bool fromList = list.contains(caption);
            const bool leftOver = list.isEmpty() && (caption.isEmpty() || before.contains(caption));
            if (!fromList && !leftOver)
                abort();
        }
        before = shown;
    }
    return 0;
}
