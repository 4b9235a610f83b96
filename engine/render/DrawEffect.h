// The per-draw colour effect a material asks for. A scene Material with named float parameters maps
// onto one of these before drawing; backends implement each kind the same way.
#pragma once

#include <cstdint>

namespace engine {

enum class EffectKind : uint8_t {
    None,
    Grayscale,  // colour replaced by its luma (Rec. 601 weights), alpha kept
    FillPhase,  // colour moved toward white by `amount` (0 = untouched, 1 = white), alpha kept
};

struct DrawEffect {
    EffectKind kind = EffectKind::None;
    float amount = 0;  // FillPhase only, 0..1

    static constexpr DrawEffect Grayscale() { return {EffectKind::Grayscale, 0}; }
    static constexpr DrawEffect FillPhase(float f) { return {EffectKind::FillPhase, f}; }
    constexpr bool operator==(const DrawEffect&) const = default;
};

}  // namespace engine
