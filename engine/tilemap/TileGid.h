// A global tile id as stored in a Tiled layer: the tile id in the low bits and flip flags in the top
// four. Zero is an empty cell.
#pragma once

#include <cstdint>

namespace engine {

struct TileGid {
    static constexpr uint32_t kFlipHorizontal = 0x80000000u;
    static constexpr uint32_t kFlipVertical = 0x40000000u;
    static constexpr uint32_t kFlipDiagonal = 0x20000000u;  // swap x and y (with the others: quarter turns)
    static constexpr uint32_t kRotateHex120 = 0x10000000u;  // hexagonal maps only; kept so it is masked off
    static constexpr uint32_t kFlagMask = kFlipHorizontal | kFlipVertical | kFlipDiagonal | kRotateHex120;

    uint32_t raw = 0;

    constexpr uint32_t id() const { return raw & ~kFlagMask; }
    constexpr uint32_t flags() const { return raw & kFlagMask; }
    constexpr bool IsEmpty() const { return id() == 0; }
    constexpr bool flippedHorizontally() const { return (raw & kFlipHorizontal) != 0; }
    constexpr bool flippedVertically() const { return (raw & kFlipVertical) != 0; }
    constexpr bool flippedDiagonally() const { return (raw & kFlipDiagonal) != 0; }
    constexpr bool operator==(const TileGid&) const = default;
};

}  // namespace engine
