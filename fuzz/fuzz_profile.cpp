// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the games list reader: any bytes as games.ini, looked up for the
// sections and keys the game draw asks for and for names taken from the
// input, give a value of at most 254 characters.
#include "FuzzInput.h"
#include "lib/FileLib.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    static const InputFile list("games.ini");
    list.write(bytes);
    // Read once, as the game draw reads it once a click.
    const ProfileFile games = FileLib::ReadIniFile(list.path());

    const QString head = QString::fromLatin1(bytes.left(8));
    const QString lookups[][2] = {
        {"Round1", "1"}, {"Round2", "2"}, {"round4", "100"}, {head.left(4), head.mid(4)}};
    for (const auto& [section, key] : lookups)
        if (FileLib::ReadIniString(games, section, key).size() > 254)
            abort();
    return 0;
}
