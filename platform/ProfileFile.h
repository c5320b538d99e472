// Reads a value from a profile (INI) file, with the results Windows' private
// profile reader gives for the files people write by hand:
//
//   [Section]        opens a section; blanks inside the brackets are ignored
//   key=value        blanks around the key and the value are ignored, and a
//                    value wrapped in a matching pair of quotes (" or ')
//                    loses them
//   ; comment        a line whose first non-blank is ";" is a comment
//
// Section and key names match without regard to case; only the first section
// of a name is searched, and in it the first line of a key wins. Lines end
// at CR LF, LF or CR; the last line needs no line end. The text is decoded as
// TextCodec says. A file larger than maxFileSize is not a profile file a
// person wrote and reads as missing.
//
// It only reads: nothing is written, nothing is kept between calls, and a
// failure of any kind reads as the empty value.
#pragma once

#include <QString>

namespace ProfileFile {

inline constexpr qint64 maxFileSize = 1 << 20;

// Puts the value of key in section into buffer, cut to size - 1 characters,
// and returns the number of characters put there. A missing file, section or
// key gives defaultValue, cut the same way; an empty value gives 0.
int getString(const QString& section, const QString& key, const QString& defaultValue,
              QString& buffer, int size, const QString& path);

} // namespace ProfileFile
