// The one-line text field: characters pass the validation callback and the length limit.
#include <algorithm>

#include "platform/utf8.h"
#include "platform/widgets.h"

namespace platform {

namespace {

// A malformed sequence in set or inserted text becomes one U+FFFD, so a damaged character is one character
// to the caret, the limit and the backspace.
std::u32string Decode(std::string_view utf8) {
    return DecodeUtf8(utf8, Utf8Stepping::Sequence);
}

// Inserts into `text` at `caret`, one character at a time; returns how many went in.
size_t InsertChars(std::u32string& text, size_t& caret, std::u32string_view chars, size_t limit,
                   const InputField::Validator& validation) {
    size_t inserted = 0;
    for (char32_t ch : chars) {
        if (limit > 0 && text.size() >= limit) {
            break;
        }
        // A one-line field keeps line breaks out whatever the validation says.
        if (ch == U'\n' || ch == U'\r') {
            continue;
        }
        const char32_t accepted = validation ? validation(text, caret, ch) : ch;
        if (accepted == 0 || accepted == U'\n' || accepted == U'\r') {
            continue;
        }
        text.insert(caret, 1, accepted);
        ++caret;
        ++inserted;
    }
    return inserted;
}

}  // namespace

void InputField::SetText(std::string_view utf8) {
    std::u32string text;
    size_t caret = 0;
    InsertChars(text, caret, Decode(utf8), character_limit, validation);
    std::string encoded = EncodeUtf8(text);
    caret_ = caret;
    if (encoded != text_) {
        text_ = std::move(encoded);
        Changed();
    }
}

size_t InputField::Insert(std::string_view utf8) {
    return Insert(Decode(utf8));
}

size_t InputField::Insert(std::u32string_view chars) {
    std::u32string text = Decode(text_);
    caret_ = std::min(caret_, text.size());
    const size_t inserted = InsertChars(text, caret_, chars, character_limit, validation);
    if (inserted > 0) {
        text_ = EncodeUtf8(text);
        Changed();
    }
    return inserted;
}

void InputField::Backspace() {
    std::u32string text = Decode(text_);
    caret_ = std::min(caret_, text.size());
    if (caret_ == 0) {
        return;
    }
    text.erase(caret_ - 1, 1);
    --caret_;
    text_ = EncodeUtf8(text);
    Changed();
}

void InputField::SetCaret(size_t caret) {
    caret_ = std::min(caret, Length());
}

size_t InputField::Length() const {
    return Decode(text_).size();
}

void InputField::Unfocus() {
    if (!focused_) {
        return;
    }
    focused_ = false;
    const std::string text = text_;
    OnEndEdit.Invoke(text);
}

void InputField::Changed() {
    // Listeners get a copy: one of them may set the text again.
    const std::string text = text_;
    OnValueChanged.Invoke(text);
}

}  // namespace platform
