/*
 * Turns a Text component into outline and glyph quads on the target. Draw fills the shared
 * request_ in target pixels, LayoutFor returns the remembered layout or makes a new one, and the
 * result goes to the draw list. BeginFrame advances the frame count by which unused layouts age.
 */
#include "engine/ui/TextDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/FontCache.h"
#include "engine/render/MaterialEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRasterizer.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr uint64_t kForgetAfterFrames = 120;

bool SameRequest(const TextLayoutRequest& a, const TextLayoutRequest& b) {
    // Every field that Draw sets must be compared here, or a change to it would keep showing the
    // old layout. The colours are not part of the request, so a new tint needs no new layout.
    return a.text == b.text && a.fontPath == b.fontPath && a.weight == b.weight && a.fontSize == b.fontSize &&
           a.bestFit == b.bestFit && a.minFontSize == b.minFontSize && a.wrap == b.wrap &&
           a.anchor == b.anchor && a.outline == b.outline && a.rect == b.rect;
}

int ScaledPixels(int canvasUnits, float scale) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(canvasUnits) * scale)));
}

}  // namespace

// Defined here because destroying the unique_ptr members needs the complete FontCache and
// TextRasterizer types.
TextDrawer::TextDrawer() = default;
TextDrawer::~TextDrawer() = default;

void TextDrawer::Open() {
    // layout_ is made last, so when it is set the two objects it is built on exist too.
    if (layout_) return;
    fonts_ = std::make_unique<FontCache>();
    rasterizer_ = std::make_unique<TextRasterizer>(*fonts_);
    layout_ = std::make_unique<TextLayout>(*rasterizer_);
}

void TextDrawer::Draw(const Text& text, const Affine2D& localToTarget, const Rect& localRect, DrawList& out) {
    const Color tint = TintOf(text.color, text.material.get());
    if (text.text.empty() || tint.a <= 0) return;
    Open();

    // Glyphs stay upright and unscaled on their own; the rect's height on the target sets the scale.
    const float scale = Vec2(localToTarget.c, localToTarget.d).Length();
    const bool outlined = text.outlineColor.a > 0;
    request_.text = text.text;
    request_.weight = text.fontStyle == Text::Style::Bold ? FontWeight::Bold : FontWeight::Regular;
    request_.fontSize = ScaledPixels(text.fontSize, scale);
    request_.bestFit = text.bestFit;
    request_.minFontSize = ScaledPixels(text.minSize, scale);
    request_.wrap = text.wrap;
    request_.anchor = text.alignment;
    // A sixteenth of the pixel size, at least one: 48 gives 3, while 10 would round down to 0.
    request_.outline = outlined ? std::max(1, request_.fontSize / 16) : 0;
    request_.rect = TransformedBounds(localToTarget, localRect);

    const TextLayoutResult& result = LayoutFor(text);
    if (outlined) out.AddText(result.outline, text.outlineColor);
    out.AddText(result.text, tint);
}

const TextLayoutResult& TextDrawer::LayoutFor(const Text& text) {
    Remembered& r = remembered_[&text];
    r.lastFrame = frame_;
    // A new entry has no texture yet, so it is laid out whatever its request.
    if (!r.result.text.texture || !SameRequest(r.request, request_)) {
        r.request = request_;
        r.result = layout_->Layout(request_);
    }
    return r.result;
}

void TextDrawer::BeginFrame() {
    ++frame_;
    if (frame_ % kForgetAfterFrames != 0) return;
    // At frame 240 a layout last drawn at 119 goes, while one from 120 stays until the sweep at
    // 360.
    std::erase_if(remembered_,
                  [this](const auto& entry) { return entry.second.lastFrame + kForgetAfterFrames < frame_; });
}

}  // namespace engine
