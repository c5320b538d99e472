// What the program asks of the desktop it runs on: the screen's size, the
// program's own directory, keeping a window out of the taskbar, and a plain
// message box. Nothing here knows of the chart.
#pragma once

#include <QSizeF>
#include <QString>

class QWidget;

namespace Desktop {

// The size of the primary screen in twips.
QSizeF screenSizeTwips();

// The directory that holds the running executable.
QString programDirectory();

// Asks the window manager to leave the window out of the taskbar and pager.
// Call it once the window's flags are final and before it is first shown; on
// a windowing system without that notion it does nothing.
void keepOutOfTaskbar(QWidget* window);

// A modal message with an OK button only and no icon, captioned "vorrel".
void showMessage(QWidget* owner, const QString& text);

} // namespace Desktop
