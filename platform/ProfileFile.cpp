#include "platform/ProfileFile.h"

#include "platform/TextCodec.h"

#include <QFile>
#include <optional>

namespace {

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QStringView unquoted(QStringView value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

// The value of key in the first section named section, if there is one.
std::optional<QString> lookUp(QStringView text, QStringView section, QStringView key) {
    enum class Place { BeforeSection, InSection, PastSection } place = Place::BeforeSection;
    qsizetype start = 0;
    while (start < text.size() && place != Place::PastSection) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QStringView line = text.sliced(start, end - start).trimmed();
        start = end + (end < text.size() && text[end] == u'\r' && end + 1 < text.size() &&
                               text[end + 1] == u'\n'
                           ? 2
                           : 1);

        if (line.isEmpty() || line.front() == u';')
            continue;
        if (line.front() == u'[') {
            const qsizetype close = line.lastIndexOf(u']');
            if (close < 0)
                continue;
            const bool match = sameName(line.sliced(1, close - 1).trimmed(), section);
            if (place == Place::InSection)
                place = Place::PastSection;
            else if (match)
                place = Place::InSection;
            continue;
        }
        if (place != Place::InSection)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        const QStringView name = equals < 0 ? line : line.first(equals);
        if (!sameName(name.trimmed(), key))
            continue;
        if (equals < 0)
            return QString();
        return unquoted(line.sliced(equals + 1).trimmed()).toString();
    }
    return std::nullopt;
}

std::optional<QString> readValue(const QString& section, const QString& key, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > ProfileFile::maxFileSize)
        return std::nullopt;
    const QByteArray bytes = file.read(ProfileFile::maxFileSize + 1);
    if (bytes.size() > ProfileFile::maxFileSize)
        return std::nullopt;
    return lookUp(TextCodec::decode(bytes), section, key);
}

} // namespace

int ProfileFile::getString(const QString& section, const QString& key, const QString& defaultValue,
                           QString& buffer, int size, const QString& path) {
    if (size <= 0)
        return 0;
    const QString value = readValue(section, key, path).value_or(defaultValue);
    const int count = int(std::min<qsizetype>(value.size(), size - 1));
    buffer.replace(0, count, value.first(count));
    return count;
}
