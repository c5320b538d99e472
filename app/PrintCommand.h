// SPDX-License-Identifier: GPL-3.0-or-later
// The Print command, the entry of the printing module (see
// lib/PrintingModule.h): asks for a printer in the print dialog and prints
// the window's picture, taken once the dialog has closed, fitted to one page
// of it. The printer is found by its exact name. It tells the user when the
// page could not be sent, and logs why nothing was printed otherwise.
#pragma once

class QWidget;

namespace PrintCommand {

void run(QWidget& window);

} // namespace PrintCommand
