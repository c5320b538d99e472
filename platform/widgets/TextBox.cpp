// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/TextBox.h"

#include "platform/files/TextCodec.h"
#include "platform/files/TextLines.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPalette>
#include <QValidator>
#include <algorithm>
#include <utility>

namespace {

// Keeps what arrives typed, pasted or dropped on one line of whole
// characters: each line break (CR LF, CR or LF) becomes one blank, as does
// each other character that a line of text cannot hold, and each lone
// surrogate becomes U+FFFD.
class SingleLine : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override {
        input = TextCodec::withoutLoneSurrogates(input);
        if (input.contains(u'\r') || input.contains(u'\n'))
            joinLines(input, pos);
        const auto stray = [](QChar c) { return !TextLines::holds(c.unicode()); };
        if (std::any_of(input.cbegin(), input.cend(), stray))
            std::replace_if(input.begin(), input.end(), stray, QChar(u' '));
        return Acceptable;
    }

private:
    static void joinLines(QString& input, int& pos) {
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
    }
};

// A tooltip that looks like markup would be shown as markup: the user's text
// goes in as a paragraph of rich text, which also wraps a long one.
QString asParagraph(const QString& text) {
    return QStringLiteral("<p>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    setValidator(new SingleLine(this));
    setFrame(false);
    // The boxes are barely taller than a line of text: give the text the full
    // height instead of the pixel QLineEdit keeps free above and below it.
    setTextMargins(0, -1, 0, -1);
    // Qt tells an edit before the change it makes. A paste the validator
    // joined or cleaned comes back as not modified, so only this tells it
    // from a text the program wrote.
    connect(this, &QLineEdit::textEdited, this, [this] { edited = true; });
    connect(this, &QLineEdit::textChanged, this, &TextBox::onTextChanged);
}

Colour::Bgr TextBox::backColor() const {
    return Colour::fromQColor(palette().color(QPalette::Base));
}

// Setting a palette resolves it against the inherited one, which costs more
// than all else a judged match does: a box already in these colours keeps
// the palette it has.
void TextBox::setBackColor(Colour::Bgr colour) {
    const QColor back = Colour::toQColor(colour);
    const QColor text = Colour::textOn(back);
    QPalette p = palette();
    if (testAttribute(Qt::WA_SetPalette) && p.color(QPalette::Base) == back &&
        p.color(QPalette::Text) == text)
        return;
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::Text, text);
    setPalette(p);
}

// A text the program writes (setText leaves it unmodified) shows from its
// start; what the user types keeps the cursor where the typing is.
void TextBox::onTextChanged() {
    if (!std::exchange(edited, false) && !isModified())
        setCursorPosition(0);
    // QLineEdit keeps this many pixels free at either side of the text.
    constexpr int sideMargin = 2;
    const bool wider =
        fontMetrics().horizontalAdvance(text()) > contentsRect().width() - 2 * sideMargin;
    setToolTip(wider ? asParagraph(text()) : QString());
}

// Leaving the box shows the start of its text; a context menu or another
// window taking the focus for a while leaves it as it was.
void TextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        setCursorPosition(0);
}

void TextBox::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    // A cosmetic pen: one device pixel at any scale.
    painter.setPen(QPen(palette().color(QPalette::Text), 0));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
