// SPDX-License-Identifier: GPL-3.0-or-later
// The container that holds every control of the chart and draws its connector
// lines from the layout table. It handles no input.
#pragma once

#include <QWidget>

class ChartCanvas : public QWidget {
    Q_OBJECT
public:
    explicit ChartCanvas(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
