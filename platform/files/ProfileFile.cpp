// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/ProfileFile.h"

#include "platform/files/RegularFile.h"
#include "platform/files/TextCodec.h"
#include "platform/files/TextLines.h"

#include <algorithm>
#include <utility>

namespace {

// Case folding changes no ASCII character but the capitals, and most names
// are such: theirs is the name as it stands.
bool foldsToItself(QStringView name) {
    return std::none_of(name.begin(), name.end(),
                        [](QChar c) { return c.unicode() >= 0x80 || (c >= u'A' && c <= u'Z'); });
}

// The name without its blanks, case-folded: the name itself where folding
// changes nothing, else a view of its folded form, which folds keeps.
QStringView folded(QStringView name, QStringList& folds) {
    name = name.trimmed();
    if (foldsToItself(name))
        return name;
    folds.append(name.toString().toCaseFolded());
    return folds.constLast();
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
        return hash.constFind(QStringView(lower, name.size()));
    }
    const QString foldedName = name.toString().toCaseFolded();
    return hash.constFind(QStringView(foldedName));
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

ProfileFile ProfileFile::parse(QString text) {
    ProfileFile file;
    file.text = std::move(text);
    // The keys of the section being read; none before the first section and
    // in a section whose name came before.
    QHash<QStringView, QStringView>* keys = nullptr;
    for (QStringView line : TextLines::split(QStringView(file.text))) {
        line = line.trimmed();
        if (line.isEmpty() || line.front() == u';')
            continue;
        if (line.front() == u'[') {
            const qsizetype close = line.lastIndexOf(u']');
            if (close < 0)
                continue;
            const QStringView section = folded(line.sliced(1, close - 1), file.foldedNames);
            keys = file.sections.contains(section) ? nullptr : &file.sections[section];
            continue;
        }
        if (!keys)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        const QStringView key = folded(equals < 0 ? line : line.first(equals), file.foldedNames);
        if (keys->contains(key))
            continue;
        keys->insert(key, equals < 0 ? QStringView() : unquoted(line.sliced(equals + 1).trimmed()));
    }
    return file;
}

int ProfileFile::getString(const QString& section, const QString& key, const QString& defaultValue,
                           QString& buffer, int size) const {
    if (size <= 0)
        return 0;
    const auto found = findFolded(sections, section);
    QStringView value = defaultValue;
    if (found != sections.cend())
        if (const auto at = findFolded(*found, key); at != found->cend())
            value = *at;
    int count = int(std::min<qsizetype>(value.size(), size - 1));
    if (count < value.size() && count > 0 && value[count - 1].isHighSurrogate())
        --count;
    // An empty buffer is given just the value, in a string of its size.
    if (buffer.isEmpty())
        buffer = value.first(count).toString();
    else
        buffer.replace(qsizetype(0), qsizetype(count), value.constData(), qsizetype(count));
    return count;
}
