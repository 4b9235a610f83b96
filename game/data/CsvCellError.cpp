/*
 * Renders cell text for error messages, so that line breaks and other control characters stay
 * visible and a long cell cannot flood the message.
 */
#include "game/data/CsvCellError.h"

#include <cstdio>

namespace game {

std::string QuoteCellText(std::string_view text) {
    constexpr size_t kMaxShown = 60;
    // Counts bytes of the input, not of the escaped output. A two-byte character at bytes 59 and
    // 60 is left out whole: `shown` steps back from 60 to 59.
    size_t shown = text.size();
    if (shown > kMaxShown) {
        shown = kMaxShown;
        // Back up over UTF-8 continuation bytes so a character is never cut in half.
        while (shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80) --shown;
    }
    std::string out = "'";
    for (size_t i = 0; i < shown; ++i) {
        // Where char is signed, UTF-8 bytes would be negative and pass the test for control
        // characters below.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\x%02X", c);
                    out += hex;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += shown < text.size() ? "'..." : "'";
    return out;
}

}  // namespace game
