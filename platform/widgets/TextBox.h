// SPDX-License-Identifier: GPL-3.0-or-later
// A borderless one-line text box whose background is set as a 0x00BBGGRR
// colour, the way the chart's name and score boxes are used.
//
// It adds nothing to typing or editing: text, read-only, focus and maximum
// length are the plain QLineEdit ones, and writing the text works while the
// box is read-only. What the user types, pastes or drops stays one line of
// whole characters: a line break becomes a blank, as it would break the chart
// file's one line a box, so does a control character that no line of text
// holds (TextLines::holds: a NUL or a form feed, TAB stays), and a lone
// UTF-16 surrogate (from a broken source) becomes U+FFFD, so the box shows
// what a file can store.
//
// What it adds to the look: a background set here comes with black or white
// text, whichever reads on it, so no theme's text colour can vanish in it; the
// focused box has an outline in its text colour, as a frameless box shows no
// other; a text wider than the box shows its start once written by the
// program or left by the focus, and the whole text as its tooltip.
#pragma once

#include "platform/widgets/Colour.h"

#include <QLineEdit>

class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    Colour::Bgr backColor() const;
    void setBackColor(Colour::Bgr colour);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void onTextChanged();

    // Whether the change being told came from the user's editing.
    bool edited = false;
};
