// A borderless one-line text box whose background is set as a 0x00BBGGRR
// colour, the way the chart's name and score boxes are used.
//
// It adds nothing to typing or editing: text, read-only, focus and maximum
// length are the plain QLineEdit ones, and writing the text works while the
// box is read-only. What the user types, pastes or drops stays one line of
// whole characters: a line break becomes a blank, as it would break the chart
// file's one line a box, and a lone UTF-16 surrogate (from a broken source)
// becomes U+FFFD, so the box shows what a file can store.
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
