// SPDX-License-Identifier: GPL-3.0-or-later
// The Print command: asks for a printer in the print dialog and prints the
// window's picture, taken once the dialog has closed, fitted to one page of
// it, as a job named after the window's title. The printer is found by its
// exact name. It tells the user when the page could not be sent, and logs
// why nothing was printed otherwise.
#pragma once

class QWidget;

namespace PrintCommand {

void run(QWidget& window);

} // namespace PrintCommand
