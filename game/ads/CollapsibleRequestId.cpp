/*
 * Builds the id from two 64-bit random draws, overwrites the six bits the format fixes, and prints
 * the bytes as hex.
 */
#include "game/ads/CollapsibleRequestId.h"

#include <array>
#include <cstdint>

#include "engine/core/Random.h"

namespace game {

std::string NewCollapsibleRequestId() {
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); i += 8) {
        const uint64_t bits = engine::Random::NextBits();
        // Shifting takes the low byte first, so equal draws give equal ids on any byte order.
        for (size_t b = 0; b < 8; ++b) bytes[i + b] = static_cast<uint8_t>(bits >> (8 * b));
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Bytes 4, 6, 8 and 10 follow 8, 12, 16 and 20 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0f];
    }
    return text;
}

}  // namespace game
