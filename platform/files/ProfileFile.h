// SPDX-License-Identifier: GPL-3.0-or-later
// A profile (INI) file, read once, with the results Windows' private profile
// reader gives for the files people write by hand:
//
//   [Section]        opens a section; blanks round the name are ignored,
//                    and so is what follows the closing bracket
//   key=value        blanks around the key and the value are ignored, and a
//                    value wrapped in a matching pair of quotes (" or ')
//                    loses them
//   ; comment        a line whose first non-blank is ";" is a comment
//
// Section and key names match without regard to case; only the first section
// of a name counts, and in it the first line of a key wins. Lines are split as
// TextLines says and the text is decoded as TextCodec says.
//
// read() opens the file once and reads it whole, so every look-up made on
// what it returns answers from the same bytes, however the file changes on
// disk meanwhile. A file that is missing, unreadable, not a regular file
// (a pipe or a device would hang or never end) or larger than maxFileSize
// reads as a file without sections. Nothing is ever written.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class ProfileFile {
public:
    // A games list of a hundred games in each of a few sections takes a few
    // kilobytes; no list a person writes comes near this.
    static constexpr qint64 maxFileSize = 1 << 20;

    static ProfileFile read(const QString& path);
    // The same rules over text already in memory.
    static ProfileFile parse(QString text);

    // Puts the value of key in section into buffer, cut to size - 1 characters
    // (one fewer where the cut would split a surrogate pair), and returns the
    // number of characters put there. A missing section or key gives
    // defaultValue, cut the same way; an empty value gives 0.
    int getString(const QString& section, const QString& key, const QString& defaultValue,
                  QString& buffer, int size) const;

    // Why read() found no sections, when the file could not be read: a
    // reason that names neither the file nor its path. Empty otherwise.
    QString error() const { return readError; }

private:
    QString readError;
    // The text read, kept whole: the names and values below are views of it,
    // or of foldedNames where case folding changed a name. Neither changes
    // once read, so a copy of the file shares both and its views stay good.
    QString text;
    QStringList foldedNames;
    // Section name to key to value, the names case-folded.
    QHash<QStringView, QHash<QStringView, QStringView>> sections;
};
