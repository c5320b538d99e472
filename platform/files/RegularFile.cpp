// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/RegularFile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why a file of this kind is no file to read, or empty for a regular file.
QString notRegular(mode_t mode) {
    if (S_ISREG(mode))
        return QString();
    return S_ISDIR(mode) ? QStringLiteral("it is a folder, not a file")
                         : QStringLiteral("it is a device or a pipe, not a file");
}

} // namespace

RegularFile::Contents RegularFile::read(const QString& path, qint64 limit) {
    const QByteArray name = QFile::encodeName(path);
    // Checked before opening, since opening some devices already does something,
    // and again on what was opened, since the path may have changed between.
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return {{}, false, qt_error_string(errno)};
    if (QString why = notRegular(info.st_mode); !why.isEmpty())
        return {{}, false, why};
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {{}, false, qt_error_string(errno)};
    Contents contents;
    if (::fstat(fd, &info) != 0)
        contents.error = qt_error_string(errno);
    else
        contents.error = notRegular(info.st_mode);

    // One byte past the limit tells whether there is more. The buffer first
    // holds the size the file has and that byte, which the read that finds the
    // end goes into; only a file that grows meanwhile makes the buffer grow,
    // in larger steps.
    QByteArray& bytes = contents.bytes;
    qint64 size = 0;
    qint64 step = std::max<qint64>(info.st_size, 0) + 1;
    while (contents.error.isEmpty() && size <= limit) {
        if (size == bytes.size()) {
            bytes.resize(qsizetype(std::min<qint64>(limit + 1, size + step)));
            step = qint64(1) << 16;
        }
        const ssize_t n = ::read(fd, bytes.data() + size, std::size_t(bytes.size() - size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            contents.error = qt_error_string(errno);
        if (n <= 0)
            break;
        size += n;
    }
    ::close(fd);
    bytes.resize(qsizetype(std::min(size, limit)));
    contents.larger = size > limit;
    if (!contents.error.isEmpty())
        bytes.clear();
    return contents;
}
