// The text being typed into a field: a one-line UTF-8 string with a caret at its end and a limit
// in characters (code points, not bytes). Typed text is taken character by character: bytes that
// are not valid UTF-8 and control characters (a pasted line break, a tab) are left out, and what
// would go past the limit is dropped. Erasing removes the whole last character, never half of it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/input/Input.h"

namespace engine {

class TextEntry {
  public:
    explicit TextEntry(size_t maxLength = 64) : maxLength_(maxLength) {}

    const std::string& text() const { return text_; }
    size_t maxLength() const { return maxLength_; }
    // Characters in the text.
    size_t length() const { return length_; }

    // Replaces the text, cleaned and cut to the limit as if typed.
    void SetText(std::string_view text);
    void SetMaxLength(size_t maxLength);
    // Inserts at the caret; false when nothing fitted or nothing was valid.
    bool Insert(std::string_view utf8);
    // Erases the character before the caret; false when empty.
    bool Erase();
    // Applies one typed event; true for a commit.
    bool Apply(const TextEvent& event);

    // The length in bytes of the valid UTF-8 character at the start of `s`, 0 when it is not one.
    static size_t CharacterBytes(std::string_view s);

  private:
    std::string text_;
    size_t length_ = 0;
    size_t maxLength_;
};

}  // namespace engine
