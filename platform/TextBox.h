// A borderless one-line text box whose background is set as a 0x00BBGGRR
// colour, the way the chart's name and score boxes are used.
//
// It adds nothing to typing or editing: text, read-only and focus are the
// plain QLineEdit ones, and writing the text works while the box is read-only.
// A box holds text of any length, on one line: a line break that arrives in pasted or dropped text
// becomes a blank, as it would break the chart file's one line a box.
#pragma once

#include "platform/Colour.h"

#include <QLineEdit>

class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    Colour::Bgr backColor() const;
    void setBackColor(Colour::Bgr colour);
};
