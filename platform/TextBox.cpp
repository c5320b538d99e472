#include "platform/TextBox.h"

#include <QPalette>

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    // The boxes are barely taller than a line of text: give the text the full
    // height instead of the pixel QLineEdit keeps free above and below it.
    setTextMargins(0, -1, 0, -1);
}

Colour::Bgr TextBox::backColor() const {
    return Colour::fromQColor(palette().color(QPalette::Base));
}

void TextBox::setBackColor(Colour::Bgr colour) {
    QPalette p = palette();
    p.setColor(QPalette::Base, Colour::toQColor(colour));
    setPalette(p);
}
