/*
 * Packs a stage into bytes, appends a checksum and writes the result as prefixed base64url text,
 * and reverses this for text from a player. Both directions share one layout: four header bytes,
 * one byte per slot, the lock mask, two checksum bytes. Encode and Decode must therefore change
 * together. Decode goes from coarse to fine (shape, checksum, version, enums, sizes, slots), and
 * each step relies on the ones before it, so their order decides both which message the player
 * sees and which bytes may be read.
 */
#include "game/song/MixCode.h"

#include <array>
#include <cstdint>
#include <vector>

#include "game/core/EnumText.h"

namespace game {
namespace {

// A character's position is its 6-bit value, so reordering the letters would change the meaning of
// existing codes.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr uint8_t kPaused = 0x40;
constexpr uint8_t kSolo = 0x80;
// The low six bits hold beat + 1. Beat 62 gives 63, the largest that fits; 63 would wrap to 0 and
// read back as an empty slot.
constexpr uint8_t kBeatMask = 0x3F;
// Longest text worth looking at: a code of kMaxSlots slots is well under it.
constexpr size_t kMaxCodeLength = 64;

// Takes the highest bit first, starting at 0xFFFF. The name fed before the data is not part of the
// code's text, yet both sides need it: changing it makes every existing code fail the check.
uint16_t Crc16(const std::vector<uint8_t>& bytes) {
    uint16_t crc = 0xFFFF;
    auto feed = [&crc](uint8_t b) {
        crc ^= static_cast<uint16_t>(b) << 8;
        for (int i = 0; i < 8; ++i)
            crc =
                (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    };
    for (char c : std::string_view("BeatStage")) feed(static_cast<uint8_t>(c));
    for (uint8_t b : bytes) feed(b);
    return crc;
}

// Collects bits in acc and emits a character for each six. Bits already written stay above the
// pending ones until they are shifted out, and the mask ignores them. The last character is filled
// with zero bits and no "=" follows: the single byte 0xFF becomes "_w".
std::string ToBase64Url(const std::vector<uint8_t>& bytes) {
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    for (uint8_t b : bytes) {
        acc = (acc << 8) | b;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += kAlphabet[(acc >> bits) & 0x3F];
        }
    }
    if (bits > 0) out += kAlphabet[(acc << (6 - bits)) & 0x3F];
    return out;
}

// The reverse of ToBase64Url: six bits in per character, a byte out whenever eight are pending.
std::optional<std::vector<uint8_t>> FromBase64Url(std::string_view text) {
    std::vector<uint8_t> out;
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        const size_t v = kAlphabet.find(c);
        if (v == std::string_view::npos) return std::nullopt;
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(acc >> bits));
        }
    }
    // Leftover bits must be the zero padding Encode writes: anything else was not made here.
    if ((acc & ((1u << bits) - 1)) != 0) return std::nullopt;
    return out;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\r' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\r' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Returns the empty result so that a failed check in Decode can report and leave in one statement.
std::optional<MixStage> Refuse(std::string* error, const std::string& why) {
    if (error) *error = why;
    return std::nullopt;
}

}  // namespace

std::string MixCode::Encode(const MixStage& stage) {
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(kVersion), static_cast<uint8_t>(stage.theme),
                                  static_cast<uint8_t>(stage.background),
                                  static_cast<uint8_t>(stage.slots.size())};
    // One bit per slot, rounded up to whole bytes: 8 slots need 1 byte, 9 need 2. Slot 10 is bit 2
    // of the second byte.
    std::vector<uint8_t> locks((stage.slots.size() + 7) / 8, 0);
    for (size_t i = 0; i < stage.slots.size(); ++i) {
        const MixSlotState& s = stage.slots[i];
        // Beat 4 playing solo is stored as 5 | 0x80 = 0x85; Decode masks that back to 5 and
        // subtracts 1.
        uint8_t b = s.beat >= 0 ? static_cast<uint8_t>((s.beat + 1) & kBeatMask) : 0;
        if (s.paused) b |= kPaused;
        if (s.solo) b |= kSolo;
        bytes.push_back(b);
        if (s.locked) locks[i / 8] |= static_cast<uint8_t>(1u << (i % 8));
    }
    bytes.insert(bytes.end(), locks.begin(), locks.end());
    return FromBody(std::move(bytes));
}

std::string MixCode::FromBody(std::vector<uint8_t> bytes) {
    const uint16_t crc = Crc16(bytes);
    bytes.push_back(static_cast<uint8_t>(crc >> 8));
    bytes.push_back(static_cast<uint8_t>(crc));
    return std::string(kPrefix) + ToBase64Url(bytes);
}

std::optional<MixStage> MixCode::Decode(std::string_view code, std::string* error) {
    code = Trimmed(code);
    const std::string notOurs = "This is not a Beat Stage mix code.";
    if (code.size() > kMaxCodeLength || code.size() <= kPrefix.size() ||
        code.substr(0, kPrefix.size()) != kPrefix)
        return Refuse(error, notOurs);
    const std::string_view payload = code.substr(kPrefix.size());
    // Foreign letters are refused here as not being a code at all, so a failure of FromBase64Url
    // below can only mean bad leftover bits.
    if (payload.find_first_not_of(kAlphabet) != std::string_view::npos) return Refuse(error, notOurs);
    const auto bytes = FromBase64Url(payload);
    // Our letters in the wrong number: a code cut short or pasted with a piece missing.
    if (!bytes || bytes->size() < 6)
        return Refuse(error, "This mix code is damaged: check that it was copied whole.");
    // The six-byte minimum above covers the four header bytes and the checksum, so body[0] to
    // body[3] can be read without further tests.
    const std::vector<uint8_t> body(bytes->begin(), bytes->end() - 2);
    const uint16_t crc = static_cast<uint16_t>(((*bytes)[bytes->size() - 2] << 8) | bytes->back());
    if (Crc16(body) != crc) return Refuse(error, "This mix code is damaged: check that it was copied whole.");
    // Tested after the checksum and before the rest: an intact code of another version gets its
    // own message, and its other bytes are not read by this version's layout.
    if (body[0] != kVersion)
        return Refuse(error, "This mix code comes from another version of Beat Stage (code version " +
                                 std::to_string(body[0]) + "); update the game to open it.");
    const auto theme = EnumFromValue<BeatMode>(body[1]);
    if (!theme) return Refuse(error, "This mix code names a theme this game does not have.");
    const auto background = EnumFromValue<BackgroundType>(body[2]);
    if (!background) return Refuse(error, "This mix code names a background this game does not have.");
    const size_t count = body[3];
    // The exact size must match before the loop indexes slots and mask. Eight slots need 4 + 8 + 1
    // = 13 body bytes.
    if (count > kMaxSlots || body.size() != 4 + count + (count + 7) / 8)
        return Refuse(error, "This mix code is damaged: check that it was copied whole.");
    MixStage stage{*theme, *background, {}};
    int solos = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t b = body[4 + i];
        MixSlotState s;
        s.beat = static_cast<int>(b & kBeatMask) - 1;
        s.paused = (b & kPaused) != 0;
        s.solo = (b & kSolo) != 0;
        s.locked = (body[4 + count + i / 8] >> (i % 8)) & 1;
        if (s.beat < 0 && (s.paused || s.solo))
            return Refuse(error, "This mix code is damaged: an empty singer cannot be paused.");
        solos += s.solo ? 1 : 0;
        stage.slots.push_back(s);
    }
    if (solos > 1) return Refuse(error, "This mix code is damaged: only one singer can sing alone.");
    return stage;
}

}  // namespace game
