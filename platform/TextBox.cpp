#include "platform/TextBox.h"

#include <QPalette>
#include <QValidator>
#include <limits>

namespace {

// Turns each line break (CR LF, CR or LF) into one blank.
class SingleLine : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override {
        if (!input.contains(u'\r') && !input.contains(u'\n'))
            return Acceptable;
        QString line;
        line.reserve(input.size());
        int cursor = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar c = input[i];
            if (c == u'\r' && i + 1 < input.size() && input[i + 1] == u'\n') {
                if (i + 1 < pos)
                    --cursor;
                ++i;
            }
            line += c == u'\r' || c == u'\n' ? QChar(u' ') : c;
        }
        input = line;
        pos = cursor;
        return Acceptable;
    }
};

} // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    setValidator(new SingleLine(this));
    setMaxLength(std::numeric_limits<int>::max());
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
