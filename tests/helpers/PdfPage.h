// SPDX-License-Identifier: GPL-3.0-or-later
// What a PDF file shows, read with poppler's command-line tools: its title,
// page count and page size, and where ink lies on its first page.
#pragma once

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

struct PdfPage {
    QString title;
    int pages = 0;
    QSizeF sizeMm; // the first page
    QRect inkMm;   // bounding box of what is not white, in whole mm
    QImage image;  // the first page as rendered
    bool valid = false;

    // Renders the first page at `perMm` pixels a millimetre.
    static PdfPage read(const QString& path, int perMm = 1) {
        PdfPage page;
        QProcess info;
        info.start("pdfinfo", {path});
        if (!info.waitForFinished(20000) || info.exitCode() != 0)
            return page;
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        page.title = QRegularExpression(R"(^Title:\s+(.*)$)", QRegularExpression::MultilineOption)
                         .match(text)
                         .captured(1);
        page.pages = QRegularExpression(R"(Pages:\s+(\d+))").match(text).captured(1).toInt();
        const auto size = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(text);
        page.sizeMm = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble()) * 25.4 / 72;

        QTemporaryDir dir;
        QProcess render;
        render.start("pdftoppm", {"-r", QString::number(25.4 * perMm), "-f", "1", "-l", "1", "-png",
                                  "-singlefile", path, dir.filePath("page")});
        if (!render.waitForFinished(60000) || render.exitCode() != 0)
            return page;
        page.image = QImage(dir.filePath("page.png"));
        QRect ink;
        for (int y = 0; y < page.image.height(); ++y)
            for (int x = 0; x < page.image.width(); ++x)
                if (page.image.pixelColor(x, y).lightness() < 240)
                    ink |= QRect(x, y, 1, 1);
        page.inkMm =
            QRect(ink.x() / perMm, ink.y() / perMm, ink.width() / perMm, ink.height() / perMm);
        page.valid = !page.image.isNull();
        return page;
    }
};
