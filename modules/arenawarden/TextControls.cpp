/*
 * Holds two small controls. TextBox keeps the bytes last given in text_ and either appends only
 * the new tail or lays out the whole text again. ClickLineEdit turns a left click into clicked,
 * and Return or a focus loss into typingDone.
 */
#include "TextControls.h"

#include "core/Text.h"
#include "shared/Ui.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextCursor>

namespace kx::arenawarden {

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent) {
    makeReadingText(this);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TextBox::setText(const std::string& text) {
    // A log only grows: add the new part instead of laying out the whole text again, unless
    // that would split a CR LF.
    const bool grows = text.size() >= text_.size() && text.compare(0, text_.size(), text_) == 0 &&
                       !(text_.size() && text_.back() == '\r' && text.size() > text_.size() &&
                         text[text_.size()] == '\n');
    // Example: with text_ "a\r" and text "a\r\nb" this is not growth, since appending "\nb" alone
    // would split the CR LF. The whole text is laid out again.
    if (grows) {
        appendShownText(this, shownLines(text.substr(text_.size())));
    } else {
        setShownText(this, shownLines(text));
    }
    // text_ is updated only after the display, so the next call compares against exactly what is
    // shown.
    text_ = text;
    moveCursor(QTextCursor::End);
    ensureCursorVisible();
}

ClickLineEdit::ClickLineEdit(const QString& text, QWidget* parent) : LimitedTextBox(parent) {
    setText(text);
    connect(this, &QLineEdit::returnPressed, this, &ClickLineEdit::typingDone);
}

void ClickLineEdit::focusOutEvent(QFocusEvent* e) {
    LimitedTextBox::focusOutEvent(e);
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason) emit typingDone();
}

void ClickLineEdit::mousePressEvent(QMouseEvent* e) {
    LimitedTextBox::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) emit clicked();
}

} // namespace kx::arenawarden
