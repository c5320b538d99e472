#include "platform/TextBox.h"

#include "platform/TextCodec.h"
#include "platform/TextLines.h"

#include <QPalette>
#include <QValidator>

namespace {

// Keeps what arrives typed, pasted or dropped on one line of whole
// characters: each line break (CR LF, CR or LF) becomes one blank, and each
// lone surrogate U+FFFD.
class SingleLine : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override {
        input = TextCodec::withoutLoneSurrogates(input);
        if (!input.contains(u'\r') && !input.contains(u'\n'))
            return Acceptable;
        const QStringView text(input);
        QString line;
        line.reserve(input.size());
        int cursor = pos;
        for (qsizetype start = 0; start < text.size();) {
            const TextLines::Line at = TextLines::lineAt(text, start);
            line += text.sliced(start, at.end - start);
            if (at.next > at.end) {
                line += u' ';
                if (pos >= at.next)
                    cursor -= int(at.next - at.end - 1);
            }
            start = at.next;
        }
        input = line;
        pos = cursor;
        return Acceptable;
    }
};

} // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    setValidator(new SingleLine(this));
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
