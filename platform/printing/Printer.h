// SPDX-License-Identifier: GPL-3.0-or-later
// A printer as the print command uses it: a device name, a page that can be
// turned, a printable area measured in twips (its scale unit), conversions
// between twips, the printer's pixels and HiMetric in single precision, and
// painting an image stretched into a rectangle.
//
// The printable area is the printer's own, as its driver states it (none for
// a PDF file: the whole sheet), turned with the page: the driver's margins
// stand on the upright sheet, and a landscape page is that sheet turned a
// quarter to the left, as PostScript turns it, so its left margin is the
// sheet's bottom one and its top margin the sheet's left one.
//
// It prints on a QPrinter that it does not own, and keeps the job open from
// the first painting until endDocument(), which sends the page. A page printed
// to a file is made in memory and written as WholeFile writes: whole, or not
// at all and with the reason told.
#pragma once

#include <QImage>
#include <QPainter>
#include <QString>

class QPrinter;

class Printer {
public:
    enum Orientation : qint16 { Portrait = 1, Landscape = 2 };
    enum Unit : qint16 { Twips = 1, Pixels = 3, HiMetric = 8 };

    explicit Printer(QPrinter& printer);
    ~Printer();

    QString deviceName() const;
    // The name the printing service shows for the job, and a PDF's title.
    void setJobName(const QString& name);
    void setOrientation(Orientation orientation);
    Unit scaleMode() const { return Twips; }
    // The printable area of the page as it is turned now, in scaleMode() units.
    float scaleWidth() const;
    float scaleHeight() const;
    float scaleX(float value, Unit from, Unit to) const;
    float scaleY(float value, Unit from, Unit to) const;

    // Paints the whole image stretched into the rectangle, in scaleMode()
    // units from the top-left corner of the printable area. Returns false
    // when the printer could not start the page.
    bool paintPicture(const QImage& image, float x, float y, double width, double height);
    // Sends the page. Returns a description of the failure, or the empty text.
    QString endDocument();

private:
    double unitsPerInch(Unit unit) const;
    // The printable area of the page as it is turned now, in points from the
    // sheet's top-left corner as it then lies.
    QRectF printableArea() const;

    QPrinter& printer;
    QPainter painter;
    // For a page printed to a file: the file, and the memory the page is made in.
    QString fileTarget;
    int memory = -1;
};
