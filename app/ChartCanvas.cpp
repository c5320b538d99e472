// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ChartCanvas.h"

#include "app/ChartLayout.h"
#include "platform/widgets/Twips.h"

#include <QPainter>

// Gives the chart its background and strokes the connector table; Qt paints a parent before its
// children, so the lines lie under the boxes, and captions without a text colour of their own
// inherit the one set here.
ChartCanvas::ChartCanvas(QWidget* parent) : QWidget(parent) {
    QPalette p = palette();
    p.setColor(QPalette::Window, Colour::toQColor(ChartLayout::chartBackground));
    p.setColor(QPalette::WindowText, Colour::toQColor(ChartLayout::chartForeground));
    setPalette(p);
    // Without this, Qt would not fill a child widget with its Window colour.
    setAutoFillBackground(true);
}

void ChartCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A cosmetic pen stays one device pixel wide at any scale.
    QPen pen(Colour::toQColor(ChartLayout::connectorColour), 0);
    painter.setPen(pen);
    const auto px = [](ChartLayout::Point p) {
        return QPointF(Twips::toPixels(p.x), Twips::toPixels(p.y));
    };
    for (const ChartLayout::Connector& connector : ChartLayout::connectors)
        for (const ChartLayout::Line& line : connector)
            painter.drawLine(px(line.from), px(line.to));
}
