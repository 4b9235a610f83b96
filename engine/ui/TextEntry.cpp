/*
 * Keeps typed text as whole, valid UTF-8 characters with their count beside it. Insert measures
 * each character with CharacterBytes, decodes it to weed out controls and appends the rest while
 * length_ is under maxLength_. SetText and SetMaxLength rebuild the text through Insert, so the
 * same rules hold however it arrives, and Erase can rely on it ending with a whole character.
 */
#include "engine/ui/TextEntry.h"

namespace engine {
namespace {

// C0 and C1 controls and DEL: a field holds one line of visible text.
bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Joins the payload bits without checking them, so the length must already have been tested as
// CharacterBytes does it. The bytes E2 82 AC give 0x2000 | 0x80 | 0x2C = 0x20AC.
char32_t DecodeAt(std::string_view s, size_t bytes) {
    const auto b = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i])); };
    switch (bytes) {
        case 1:
            return b(0);
        case 2:
            return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
        case 3:
            return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
        default:
            return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
    }
}

}  // namespace

size_t TextEntry::CharacterBytes(std::string_view s) {
    if (s.empty()) return 0;
    const unsigned char lead = static_cast<unsigned char>(s[0]);
    size_t bytes = lead < 0x80             ? 1
                   : (lead & 0xE0) == 0xC0 ? 2
                   : (lead & 0xF0) == 0xE0 ? 3
                   : (lead & 0xF8) == 0xF0 ? 4
                                           : 0;
    if (bytes == 0 || bytes > s.size()) return 0;
    for (size_t i = 1; i < bytes; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0;
    const char32_t c = DecodeAt(s, bytes);
    // Overlong forms, UTF-16 surrogates and values past Unicode are not characters.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // kSmallest is indexed by byte count: C0 80 decodes to 0, below the 0x80 a two-byte form must
    // reach, and is refused.
    if (c < kSmallest[bytes] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0;
    return bytes;
}

void TextEntry::SetText(std::string_view text) {
    text_.clear();
    length_ = 0;
    Insert(text);
}

void TextEntry::SetMaxLength(size_t maxLength) {
    maxLength_ = maxLength;
    // SetText clears text_ before it reads its argument, so it needs a copy and not a view of
    // text_ itself.
    const std::string kept = text_;
    SetText(kept);
}

bool TextEntry::Insert(std::string_view utf8) {
    bool any = false;
    size_t at = 0;
    while (at < utf8.size() && length_ < maxLength_) {
        const size_t bytes = CharacterBytes(utf8.substr(at));
        if (bytes == 0) {
            ++at;  // a stray byte: skip it and look for the next character
            continue;
        }
        if (!IsControl(DecodeAt(utf8.substr(at), bytes))) {
            text_.append(utf8.substr(at, bytes));
            ++length_;
            any = true;
        }
        at += bytes;
    }
    return any;
}

bool TextEntry::Erase() {
    if (text_.empty()) return false;
    // With the bytes 61 C3 A9 the cut moves from 2 back to the lead byte at 1, leaving 61.
    size_t cut = text_.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
    text_.resize(cut);
    --length_;
    return true;
}

bool TextEntry::Apply(const TextEvent& event) {
    switch (event.kind) {
        case TextEvent::Kind::Insert:
            Insert(event.text);
            return false;
        case TextEvent::Kind::Erase:
            Erase();
            return false;
        case TextEvent::Kind::Commit:
            return true;
    }
    return false;
}

}  // namespace engine
