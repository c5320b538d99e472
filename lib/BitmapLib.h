// SPDX-License-Identifier: GPL-3.0-or-later
// BitmapLib: the window as a picture, and a picture printed to fit a page.
//
// CaptureFormPicture takes a form's whole window as the screen shows it, its
// frame and title bar included and, where the X server keeps the window's
// pixels, nothing of what lies over it, through
// CaptureWindowPicture, which reads a rectangle of a window into an image and
// wraps it with BitmapToPicture. A picture reports its size in HiMetric
// (0.01 mm): pixels x 2540 / dots per inch of the screen. A failure gives an
// empty picture.
//
// PrintPictureFitted turns the page to the picture's shape and paints the
// picture as large as the printable area allows without distorting it, at
// the area's top-left corner. It leaves the print job open.
//
// The module keeps nothing between calls. The Print command is its one
// caller.
#pragma once

#include <QImage>

class Printer;
class QWidget;

class Picture {
public:
    Picture() = default;
    Picture(QImage image, qint32 width, qint32 height)
        : image(std::move(image)), widthInHiMetric(width), heightInHiMetric(height) {}

    bool isEmpty() const { return image.isNull(); }
    const QImage& bitmap() const { return image; }
    // The size in HiMetric.
    qint32 width() const { return widthInHiMetric; }
    qint32 height() const { return heightInHiMetric; }

private:
    QImage image;
    qint32 widthInHiMetric = 0;
    qint32 heightInHiMetric = 0;
};

namespace BitmapLib {

// An image whose pixels are at dotsPerInch, as a picture.
Picture BitmapToPicture(const QImage& bitmap, double dotsPerInch);

// clientArea nonzero reads the client area only; zero the whole window. The
// rectangle is in the screen's pixels from that area's top-left corner.
Picture CaptureWindowPicture(QWidget* window, qint16 clientArea, qint32 left, qint32 top,
                             qint32 width, qint32 height);

Picture CaptureFormPicture(QWidget* form);

// Returns false when nothing could be painted (an empty picture, a zero size,
// or a printer that would not start the page).
bool PrintPictureFitted(Printer& printer, const Picture& picture);

} // namespace BitmapLib
