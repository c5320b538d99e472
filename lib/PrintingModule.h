// SPDX-License-Identifier: GPL-3.0-or-later
// The printing module: the program's printing (the print dialog, the printer
// list, putting a picture on a page) is built as a library of its own,
// modules/libvorrel-printing.so beside the program, which alone links Qt's
// printing library. The window's capture is built into it too, as only
// printing captures. The program loads it at the first print, so that
// starting the program neither loads nor binds any of that. The library
// calls back into the program for the rest (the dialogs' host window, the
// window manager's answers, the messages), which the program exports for it.
//
// This module only loads the library and calls its entry; what printing does
// is the library's own.
#pragma once

#include <QString>

class QWidget;

// The library's entry: asks for a printer and prints the window's picture.
extern "C" void vorrel_print_window(QWidget* window);

namespace PrintingModule {

// Runs the library's entry, loading the library first if it is not loaded
// yet. Returns why it could not be loaded, or the empty text.
QString printWindow(QWidget& window);

} // namespace PrintingModule
