#include "shared/widgets/LimitedTextBox.h"

#include "core/Text.h"

#include <QEvent>
#include <QScopedValueRollback>
#include <QValidator>

#include <limits>

namespace kx {

// Checks every change of the box: drops line breaks and NUL, and cuts typed input to what the
// limit leaves beside the text it keeps. A text set from code may be longer than the limit: the
// user may shorten it, and what is typed over part of it may not make it longer than the limit
// (as the target platform's edit box counts: kept + inserted <= limit, nothing inserted when the
// kept part alone is over it).
class LimitedTextBox::Rule : public QValidator {
public:
    explicit Rule(LimitedTextBox* box) : QValidator(box), box_(box) {}

    State validate(QString& input, int& pos) const override {
        for (int i = input.size() - 1; i >= 0; --i) {
            const QChar c = input.at(i);
            if (c == u'\r' || c == u'\n' || c == QChar(0)) {
                input.remove(i, 1);
                if (pos > i) --pos;
            }
        }
        if (!box_->userInput_ || box_->limit_ <= 0) return Acceptable;
        if (input.size() <= box_->limit_) return Acceptable;
        const QString& before = box_->last_;
        // What was typed or pasted stands just before the cursor; the text after the cursor and
        // the same text before what was typed are kept from before.
        const qsizetype after = std::min<qsizetype>(input.size() - pos, before.size());
        qsizetype prefix = 0;
        const qsizetype prefixMax = std::min<qsizetype>(pos, before.size() - after);
        while (prefix < prefixMax && input.at(prefix) == before.at(prefix)) ++prefix;
        const qsizetype kept = prefix + after;
        const qsizetype inserted = pos - prefix;
        const qsizetype room = std::max<qsizetype>(0, box_->limit_ - kept);
        if (inserted <= room) return Acceptable;
        input.remove(prefix + room, inserted - room);
        pos = int(prefix + room);
        return Acceptable;
    }

private:
    LimitedTextBox* box_;
};

LimitedTextBox::LimitedTextBox(QWidget* parent) : QLineEdit(parent) {
    // The limit is the validator's, for typing only.
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new Rule(this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) { last_ = t; });
}

void LimitedTextBox::setBytes(const std::string& bytes) {
    bytes_ = bytes;
    // Only what is shown is decoded, as toUi decodes the whole (a character takes at most four
    // bytes), and a surrogate pair is never cut.
    const std::string head = bytes.substr(0, size_t(4) * kShownBox);
    shownBytes_ = isUtf8WithHighBytes(bytes) ? QString::fromUtf8(head.data(), qsizetype(head.size())) : fromCp1252(head);
    if (shownBytes_.size() > kShownBox)
        shownBytes_.truncate(shownBytes_.at(kShownBox).isLowSurrogate() ? kShownBox - 1 : kShownBox);
    setText(shownBytes_);
}

std::string LimitedTextBox::bytes() const { return shownBytes_ == text() ? bytes_ : fromUi(text()); }

LimitedTextBox* textBox(const QString& text) {
    auto* box = new LimitedTextBox;
    box->setText(text);
    return box;
}

bool LimitedTextBox::event(QEvent* e) {
    bool user = false;
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::MouseButtonRelease: // the selection paste of the middle button
    case QEvent::ContextMenu:        // its "Paste" runs while the menu's event is handled
        user = true;
        break;
    default:
        break;
    }
    const QScopedValueRollback<bool> during(userInput_, userInput_ || user);
    return QLineEdit::event(e);
}

} // namespace kx
