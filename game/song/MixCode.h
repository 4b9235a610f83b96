// MixCode: a stage as a short text a player can paste into a chat. "bs" followed by base64url of
//   version (1), theme, background, slot count, one byte per slot (beat index + 1 in the low six
//   bits, 0 for empty; paused 0x40; solo 0x80), the locked slots as a bit mask, and a CRC-16 of all
//   of it (seeded with the game's name, so a foreign code of the same shape fails too).
// Eight slots make 22 characters. Decoding is outside input: every field is checked, and a refusal
// says why in words a player understands.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/song/MixStage.h"

namespace game {

class MixCode {
  public:
    static constexpr int kVersion = 1;
    static constexpr int kMaxSlots = 16;
    static constexpr int kMaxBeatsPerTheme = 63;
    static constexpr std::string_view kPrefix = "bs";

    // The stage must hold at most kMaxSlots slots and beat indices below kMaxBeatsPerTheme.
    static std::string Encode(const MixStage& stage);
    // Null, with the reason in `error`, when the text is not a mix code this game can read.
    static std::optional<MixStage> Decode(std::string_view code, std::string* error);
    // The text of a code body: the checksum appended, then the prefix and base64url. Encode's last
    // step; codes of other versions are made with it too.
    static std::string FromBody(std::vector<uint8_t> body);
};

}  // namespace game
