// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProfileFile.h"

#include "platform/RegularFile.h"
#include "platform/TextCodec.h"
#include "platform/TextLines.h"

namespace {

QString folded(QStringView name) {
    return name.trimmed().toString().toCaseFolded();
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
    // The section being read; none before the first section and in a section
    // whose name came before.
    QString section;
    bool reading = false;
    for (QStringView line : TextLines::split(text)) {
        line = line.trimmed();
        if (line.isEmpty() || line.front() == u';')
            continue;
        if (line.front() == u'[') {
            const qsizetype close = line.lastIndexOf(u']');
            if (close < 0)
                continue;
            section = folded(line.sliced(1, close - 1));
            reading = !file.sections.contains(section);
            if (reading)
                file.sections.insert(section, {});
            continue;
        }
        if (!reading)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        const QString key = folded(equals < 0 ? line : line.first(equals));
        QHash<QString, QString>& keys = file.sections[section];
        if (!keys.contains(key))
            keys.insert(key, equals < 0 ? QString()
                                        : unquoted(line.sliced(equals + 1).trimmed()).toString());
    }
    return file;
}

int ProfileFile::getString(const QString& section, const QString& key, const QString& defaultValue,
                           QString& buffer, int size) const {
    if (size <= 0)
        return 0;
    const auto found = sections.constFind(folded(section));
    QString value = defaultValue;
    if (found != sections.cend())
        value = found->value(folded(key), defaultValue);
    int count = int(std::min<qsizetype>(value.size(), size - 1));
    if (count < value.size() && count > 0 && value[count - 1].isHighSurrogate())
        --count;
    buffer.replace(0, count, value.first(count));
    return count;
}
