// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/X11Pixels.h"

#include "platform/x11/Xcb.h"

#include <QPainter>
#include <QWidget>
#include <bit>
#include <xcb/composite.h>
#include <xcb/shape.h>

using Xcb::atoms;
using Xcb::connection;
using Xcb::owned;

namespace {

// How the server lays out a drawable's pixels: bits a pixel, the padding of
// a row, the byte order, and where the visual keeps red, green and blue; the
// bits of the depth that no colour takes are alpha.
struct PixelFormat {
    int bitsPerPixel = 0;
    int rowPad = 0;
    bool mostSignificantFirst = false;
    quint32 red = 0, green = 0, blue = 0, alpha = 0;
};

std::optional<PixelFormat> pixelFormat(xcb_connection_t* c, uint8_t depth, xcb_visualid_t visual) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    PixelFormat format;
    format.mostSignificantFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == depth) {
            format.bitsPerPixel = it.data->bits_per_pixel;
            format.rowPad = it.data->scanline_pad;
        }
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen))
        for (auto d = xcb_screen_allowed_depths_iterator(screen.data); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == visual && d.data->depth == depth &&
                    v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) {
                    format.red = v.data->red_mask;
                    format.green = v.data->green_mask;
                    format.blue = v.data->blue_mask;
                }
    if (format.red == 0 || format.bitsPerPixel % 8 != 0 || format.bitsPerPixel > 32 ||
        format.rowPad % 8 != 0)
        return std::nullopt;
    const quint32 depthBits = depth >= 32 ? ~0u : (1u << depth) - 1;
    format.alpha = depthBits & ~(format.red | format.green | format.blue);
    return format;
}

// The value of the bits of mask in pixel, scaled to 0..255 and rounded.
int channel(quint32 pixel, quint32 mask) {
    if (mask == 0)
        return 255;
    const int shift = std::countr_zero(mask);
    const quint32 top = mask >> shift;
    return int((((pixel & mask) >> shift) * 255u + top / 2) / top);
}

// The server's pixels as an image: the reply's own bytes where they are laid
// out as Qt's 32-bit formats (0xAARRGGBB in the machine's order), else a
// copy made pixel by pixel through the visual's masks. Premultiplied alpha
// where the depth has some, as the server's pictures keep it.
QImage toImage(xcb_get_image_reply_t* reply, const PixelFormat& format, const QSize& size) {
    const int bytes = format.bitsPerPixel / 8;
    const int stride = (size.width() * format.bitsPerPixel + format.rowPad - 1) / format.rowPad *
                       format.rowPad / 8;
    if (xcb_get_image_data_length(reply) < stride * size.height()) {
        std::free(reply);
        return {};
    }
    const uint8_t* data = xcb_get_image_data(reply);
    const QImage::Format qtFormat =
        format.alpha != 0 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const bool machineOrder = format.mostSignificantFirst == (Q_BYTE_ORDER == Q_BIG_ENDIAN);
    if (bytes == 4 && machineOrder && format.red == 0xff0000 && format.green == 0xff00 &&
        format.blue == 0xff && (format.alpha == 0 || format.alpha == 0xff000000))
        return QImage(data, size.width(), size.height(), stride, qtFormat, &std::free, reply);
    QImage image(size, qtFormat);
    for (int y = 0; y < size.height(); ++y) {
        const uint8_t* in = data + y * stride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x, in += bytes) {
            quint32 pixel = 0;
            for (int i = 0; i < bytes; ++i)
                pixel |= quint32(in[format.mostSignificantFirst ? i : bytes - 1 - i])
                         << (8 * (bytes - 1 - i));
            out[x] = qRgba(channel(pixel, format.red), channel(pixel, format.green),
                           channel(pixel, format.blue), channel(pixel, format.alpha));
        }
    }
    std::free(reply);
    return image;
}

// The pixels of a drawable (the screen's root window, a window's pixmap) of
// the visual in rect, where the drawable covers bounds: black where rect lies
// past them. Null when the server gave no pixels or in a format that is not
// true colour.
QImage readDrawable(xcb_connection_t* c, xcb_drawable_t drawable, xcb_visualid_t visual,
                    const QRect& rect, const QRect& bounds) {
    const QRect inside = rect & bounds;
    if (inside.isEmpty()) {
        QImage black(rect.size(), QImage::Format_RGB32);
        black.fill(Qt::black);
        return black;
    }
    xcb_generic_error_t* error = nullptr;
    xcb_get_image_reply_t* reply =
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable,
                                          int16_t(inside.x()), int16_t(inside.y()),
                                          uint16_t(inside.width()), uint16_t(inside.height()), ~0u),
                            &error);
    std::free(error);
    if (!reply)
        return {};
    const std::optional<PixelFormat> format = pixelFormat(c, reply->depth, visual);
    if (!format) {
        std::free(reply);
        return {};
    }
    const QImage image = toImage(reply, *format, inside.size());
    if (inside == rect || image.isNull())
        return image;
    QImage whole(rect.size(), image.format());
    whole.fill(Qt::black);
    QPainter(&whole).drawImage(inside.topLeft() - rect.topLeft(), image);
    return whole;
}

// Makes see-through what of the picture of the frame (read at from, in the
// frame window's pixels, border included) lies outside the frame window's
// shape: a window manager that shapes its frame to round its corners (xfwm4
// does) leaves there pixels it never drew, where the screen shows what lies
// beneath.
QImage outsideShapeCleared(xcb_connection_t* c, xcb_window_t frame, int border, QImage image,
                           const QPoint& from) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_shape_id);
    if (!extension || !extension->present)
        return image;
    // All asked before any answer is awaited.
    const xcb_shape_query_extents_cookie_t shapedAsked = xcb_shape_query_extents(c, frame);
    const xcb_shape_get_rectangles_cookie_t shapeAsked =
        xcb_shape_get_rectangles(c, frame, XCB_SHAPE_SK_BOUNDING);
    const auto shaped = owned(xcb_shape_query_extents_reply(c, shapedAsked, nullptr));
    const auto shape = owned(xcb_shape_get_rectangles_reply(c, shapeAsked, nullptr));
    if (!shaped || !shaped->bounding_shaped || !shape)
        return image;
    QRegion inside;
    const xcb_rectangle_t* rectangles = xcb_shape_get_rectangles_rectangles(shape.get());
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(shape.get()); ++i)
        inside += QRect(rectangles[i].x + border, rectangles[i].y + border, rectangles[i].width,
                        rectangles[i].height);
    const QRegion outside = QRegion(QRect(from, image.size())).subtracted(inside);
    if (outside.isEmpty())
        return image;
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    for (const QRect& rect : outside.translated(-from))
        painter.fillRect(rect, Qt::transparent);
    return image;
}

} // namespace

QImage X11::grabScreen(const QRect& rect) {
    xcb_connection_t* c = connection();
    if (!c || rect.isEmpty())
        return {};
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return readDrawable(c, screen->root, screen->root_visual, rect,
                        QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels));
}

bool X11::keepsWindowPixels() {
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    // The version is asked once, as the extension wants before any use.
    static const bool kept = [c] {
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_composite_id);
        if (!extension || !extension->present)
            return false;
        const auto version = owned(
            xcb_composite_query_version_reply(c, xcb_composite_query_version(c, 0, 4), nullptr));
        // Naming a window's pixmap came with version 0.2.
        return version && (version->major_version > 0 || version->minor_version >= 2);
    }();
    return kept;
}

X11::Keeping X11::keepPixels(QWidget* window, QString* error) {
    xcb_connection_t* c = connection();
    if (!c || !keepsWindowPixels()) {
        *error = QStringLiteral("the X server cannot keep a window's pixels");
        return Keeping::Failed;
    }
    const std::optional<Xcb::FrameLayout> layout =
        Xcb::frameLayout(c, xcb_window_t(window->winId()));
    if (!layout) {
        *error = QStringLiteral("the window is gone");
        return Keeping::Failed;
    }
    const xcb_window_t frame = layout->topLevel;
    // The server keeps them until the frame goes, and counts every request:
    // each would have to be undone. So the frame is asked for once, and a new
    // one (the window manager framed the window again) once more, the old
    // one let go if it is still there.
    static xcb_window_t kept = XCB_WINDOW_NONE;
    if (frame == kept)
        return Keeping::Kept;
    if (kept != XCB_WINDOW_NONE)
        std::free(xcb_request_check(
            c, xcb_composite_unredirect_window_checked(c, kept, XCB_COMPOSITE_REDIRECT_AUTOMATIC)));
    kept = XCB_WINDOW_NONE;
    const auto refused = owned(xcb_request_check(
        c, xcb_composite_redirect_window_checked(c, frame, XCB_COMPOSITE_REDIRECT_AUTOMATIC)));
    // Refused for access, the frame is kept already: a compositing manager
    // has asked to draw it itself.
    if (!refused || refused->error_code == XCB_ACCESS)
        kept = frame;
    if (!refused)
        return Keeping::Started;
    if (refused->error_code == XCB_ACCESS)
        return Keeping::Kept;
    *error = QStringLiteral("the X server would not keep the frame's pixels (X error %1)")
                 .arg(refused->error_code);
    return Keeping::Failed;
}

QImage X11::windowPixels(QWidget* window, bool clientOnly, const QRect& part, QString* error,
                         bool* frameApart) {
    xcb_connection_t* c = connection();
    if (!c || part.isEmpty())
        return {};
    const std::optional<Xcb::FrameLayout> layout =
        Xcb::frameLayout(c, xcb_window_t(window->winId()));
    if (!layout) {
        *error = QStringLiteral("the window or its frame is gone");
        return {};
    }
    // The pixmap is named first, so that its size and the frame's visual are
    // those of the pixels read, whatever the window manager does meanwhile.
    const xcb_window_t frame = layout->topLevel;
    const xcb_pixmap_t pixels = xcb_generate_id(c);
    if (const auto refused = owned(
            xcb_request_check(c, xcb_composite_name_window_pixmap_checked(c, frame, pixels)))) {
        *error = QStringLiteral("the X server keeps no pixels of the frame (X error %1)")
                     .arg(refused->error_code);
        return {};
    }
    if (!clientOnly && layout->frameApart()) {
        xcb_free_pixmap(c, pixels);
        *error = QStringLiteral("the window manager draws the frame apart from the window, where "
                                "no program can read it");
        if (frameApart)
            *frameApart = true;
        return {};
    }
    // All asked before any answer is awaited.
    const xcb_get_geometry_cookie_t pixmapAsked = xcb_get_geometry(c, pixels);
    const xcb_get_window_attributes_cookie_t attributesAsked = xcb_get_window_attributes(c, frame);
    const auto pixmapGeometry = owned(xcb_get_geometry_reply(c, pixmapAsked, nullptr));
    const auto attributes = owned(xcb_get_window_attributes_reply(c, attributesAsked, nullptr));
    QImage image;
    if (!pixmapGeometry || !attributes) {
        *error = QStringLiteral("the window or its frame is gone");
    } else {
        const QRect pixmap(0, 0, pixmapGeometry->width, pixmapGeometry->height);
        const QRect area = clientOnly ? layout->client : layout->frame;
        if (!pixmap.contains(area)) {
            *error = QStringLiteral("the frame the window manager named is not round the window");
        } else {
            const QRect read = part.translated(area.topLeft());
            image = readDrawable(c, pixels, attributes->visual, read, pixmap);
            if (image.isNull())
                *error = QStringLiteral("the server gave no pixels of the frame");
            else if (!clientOnly)
                image = outsideShapeCleared(c, frame, layout->border, image, read.topLeft());
        }
    }
    xcb_free_pixmap(c, pixels);
    return image;
}
