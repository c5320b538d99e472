// A printer as the print command uses it: a device name, a page that can be
// turned, a printable area measured in the printer's scale unit (twips, or
// pixels of the printer, or HiMetric), conversions between those units in
// single precision, and painting an image stretched into a rectangle.
//
// It prints on a QPrinter that it does not own, and keeps the job open from
// the first painting until endDocument(), which sends the page.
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
    // Sends the page; false when the printing service refused it.
    bool endDocument();

private:
    double unitsPerInch(Unit unit) const;

    QPrinter& printer;
    QPainter painter;
};
