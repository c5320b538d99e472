// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/capture/KWinScreenShot.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDeadlineTimer>
#include <QVariantMap>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Reads size bytes from fd, or fewer where the writer closed it or the time
// ran out.
QByteArray readAll(int fd, qsizetype size, const QDeadlineTimer& deadline) {
    QByteArray data(size, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < size) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, int(deadline.remainingTime())) <= 0)
            break;
        const ssize_t got = ::read(fd, data.data() + done, size_t(size - done));
        if (got <= 0)
            break;
        done += got;
    }
    data.truncate(done);
    return data;
}

// KWin pictures the window with the shadow it casts round it, which is never
// opaque: the window is the box round the opaque pixels.
QRect opaqueBounds(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QRect bounds;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        int left = 0;
        while (left < argb.width() && qAlpha(row[left]) != 255)
            ++left;
        if (left == argb.width())
            continue;
        int right = argb.width() - 1;
        while (qAlpha(row[right]) != 255)
            --right;
        bounds |= QRect(left, y, right - left + 1, 1);
    }
    return bounds;
}

} // namespace

QImage KWinScreenShot::activeWindow(int timeoutMs, QString* error) {
    const QDeadlineTimer deadline(timeoutMs);
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        *error = QStringLiteral("no pipe for KWin's picture");
        return {};
    }
    QDBusMessage reply;
    {
        // The message holds its own copy of the pipe's end for KWin.
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
            QStringLiteral("org.kde.KWin.ScreenShot2"), QStringLiteral("CaptureActiveWindow"));
        const QVariantMap options{{QStringLiteral("include-decoration"), true},
                                  {QStringLiteral("include-cursor"), false},
                                  {QStringLiteral("native-resolution"), true}};
        call << options << QVariant::fromValue(QDBusUnixFileDescriptor(pipe[1]));
        ::close(pipe[1]);
        reply = QDBusConnection::sessionBus().call(
            call, QDBus::Block, int(std::max<qint64>(1, deadline.remainingTime())));
    }
    QImage image;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        *error = QStringLiteral("KWin's screenshot service gave no picture: %1")
                     .arg(reply.errorMessage());
    } else {
        // KWin says the picture's layout, then writes its rows into the pipe.
        const QVariantMap results = qdbus_cast<QVariantMap>(reply.arguments().constFirst());
        const int width = results.value(QStringLiteral("width")).toInt();
        const int height = results.value(QStringLiteral("height")).toInt();
        const int stride = results.value(QStringLiteral("stride")).toInt();
        const auto format = QImage::Format(results.value(QStringLiteral("format")).toInt());
        auto* data = new QByteArray(readAll(pipe[0], qsizetype(stride) * height, deadline));
        if (results.value(QStringLiteral("type")).toString() != QLatin1String("raw") ||
            width <= 0 || height <= 0 || format <= QImage::Format_Invalid ||
            format >= QImage::NImageFormats || data->size() != qsizetype(stride) * height) {
            *error = QStringLiteral("KWin's screenshot service gave no picture");
            delete data;
        } else {
            // The image keeps the bytes read, without a copy.
            const QImage shadowed(
                reinterpret_cast<uchar*>(data->data()), width, height, stride, format,
                [](void* bytes) { delete static_cast<QByteArray*>(bytes); }, data);
            image = shadowed.copy(opaqueBounds(shadowed));
        }
    }
    ::close(pipe[0]);
    return image;
}
