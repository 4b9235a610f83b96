#include "game/ui/gameplay/BeatCaption.h"

#include <cctype>

namespace game {

namespace {

std::string TitleCaseWords(std::string_view text) {
    std::string out;
    bool wordStart = true;
    for (char c : text) {
        if (c == '_' || c == ' ') {
            if (!out.empty() && out.back() != ' ') out += ' ';
            wordStart = true;
            continue;
        }
        const auto u = static_cast<unsigned char>(c);
        out += static_cast<char>(wordStart ? std::toupper(u) : u);
        wordStart = false;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

std::string BeatCaption(std::string_view beatId) {
    const size_t cut = beatId.find('_');
    // An id without a theme prefix, or with nothing after it, reads as it is.
    std::string_view words = beatId;
    if (cut != std::string_view::npos && cut + 1 < beatId.size()) words = beatId.substr(cut + 1);
    return TitleCaseWords(words);
}

}  // namespace game
