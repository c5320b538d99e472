// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProfileFile.h"

#include "platform/RegularFile.h"
#include "platform/TextCodec.h"
#include "platform/TextLines.h"

#include <algorithm>

namespace {

// Case folding changes no ASCII character but the capitals, and most names
// are such: theirs is the name as it stands.
bool foldsToItself(QStringView name) {
    return std::none_of(name.begin(), name.end(),
                        [](QChar c) { return c.unicode() >= 0x80 || (c >= u'A' && c <= u'Z'); });
}

QString folded(QStringView name) {
    name = name.trimmed();
    return foldsToItself(name) ? name.toString() : name.toString().toCaseFolded();
}

// Finds name, case-folded, among the keys of hash. A name of ASCII
// characters, which most are, is folded on the stack instead of into a new
// string.
template <typename Hash> auto findFolded(const Hash& hash, QStringView name) {
    name = name.trimmed();
    constexpr qsizetype shortName = 64;
    if (name.size() <= shortName &&
        std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        QChar lower[shortName];
        std::transform(name.begin(), name.end(), lower, [](QChar c) {
            return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c;
        });
        return hash.constFind(QString::fromRawData(lower, name.size()));
    }
    return hash.constFind(name.toString().toCaseFolded());
}

QStringView unquoted(QStringView value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

} // namespace

ProfileFile ProfileFile::read(const QString& path) {
    const RegularFile::Contents contents = RegularFile::read(path, maxFileSize);
    ProfileFile empty;
    if (!contents.error.isEmpty()) {
        empty.readError = contents.error;
        return empty;
    }
    if (contents.larger) {
        empty.readError = QStringLiteral("larger than %1 bytes").arg(maxFileSize);
        return empty;
    }
    return parse(TextCodec::decode(contents.bytes));
}

ProfileFile ProfileFile::parse(QStringView text) {
    ProfileFile file;
    // The keys of the section being read; none before the first section and
    // in a section whose name came before.
    QHash<QString, QString>* keys = nullptr;
    for (QStringView line : TextLines::split(text)) {
        line = line.trimmed();
        if (line.isEmpty() || line.front() == u';')
            continue;
        if (line.front() == u'[') {
            const qsizetype close = line.lastIndexOf(u']');
            if (close < 0)
                continue;
            const QString section = folded(line.sliced(1, close - 1));
            keys = file.sections.contains(section) ? nullptr : &file.sections[section];
            continue;
        }
        if (!keys)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        const QString key = folded(equals < 0 ? line : line.first(equals));
        if (keys->contains(key))
            continue;
        keys->insert(key, equals < 0 ? QString()
                                     : unquoted(line.sliced(equals + 1).trimmed()).toString());
    }
    return file;
}

int ProfileFile::getString(const QString& section, const QString& key, const QString& defaultValue,
                           QString& buffer, int size) const {
    if (size <= 0)
        return 0;
    const auto found = findFolded(sections, section);
    const QString* value = &defaultValue;
    if (found != sections.cend())
        if (const auto at = findFolded(*found, key); at != found->cend())
            value = &*at;
    int count = int(std::min<qsizetype>(value->size(), size - 1));
    if (count < value->size() && count > 0 && (*value)[count - 1].isHighSurrogate())
        --count;
    // An empty buffer given a whole value shares it instead of a copy.
    if (buffer.isEmpty() && count == value->size())
        buffer = *value;
    else
        buffer.replace(qsizetype(0), qsizetype(count), value->constData(), qsizetype(count));
    return count;
}
