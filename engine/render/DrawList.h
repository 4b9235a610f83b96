// One frame's drawing as an ordered list of commands that any RenderDevice can play back.
//
// Coordinates are target pixels with the origin at the bottom-left corner and y up, the same
// convention as screen positions and touches. uv is normalised with v = 0 at the texture's top row,
// because Texture stores its top row first. Colours are straight alpha; blending is "over".
// Consecutive draws that share texture, effect, filter and clip merge into one command, so draw
// order is always kept exactly as issued.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawEffect.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextQuad.h"
#include "engine/render/Texture.h"

namespace engine {

enum class BlendMode : uint8_t { Alpha };

// Bilinear suits scaled or rotated art; backends may use nearest anyway when texels land 1:1 on pixels.
enum class TextureFilter : uint8_t { Bilinear, Nearest };

struct DrawVertex {
    Vec2 position;  // target pixels, origin bottom-left
    Vec2 uv;        // normalised, v = 0 at the top row
    Color color = Color::White();
    bool operator==(const DrawVertex&) const = default;
};

struct DrawState {
    std::shared_ptr<const Texture> texture;  // null draws the vertex colour alone
    DrawEffect effect;
    TextureFilter filter = TextureFilter::Bilinear;
    BlendMode blend = BlendMode::Alpha;
    bool operator==(const DrawState&) const = default;
};

struct DrawCommand {
    DrawState state;
    std::optional<Rect> clip;  // target pixels; nothing outside it is drawn
    uint32_t firstIndex = 0;   // into DrawList::indices(), which index DrawList::vertices()
    uint32_t indexCount = 0;
    bool operator==(const DrawCommand&) const = default;
};

// A sprite's region as normalised texture coordinates: (u0, v0) is its top-left texel corner.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};
UvRect SpriteUv(const Sprite& sprite);

class DrawList {
  public:
    void Clear();
    bool empty() const { return commands_.empty(); }

    // Raw triangles; `indices` index `vertices`, three per triangle.
    void AddTriangles(std::span<const DrawVertex> vertices, std::span<const uint32_t> indices,
                      const DrawState& state);
    // Corners in order around the quad (either winding); drawn as triangles 0-1-2 and 0-2-3.
    void AddQuad(const std::array<DrawVertex, 4>& corners, const DrawState& state);

    void AddSolidRect(const Rect& rect, Color color);

    // A sprite placed by `localToTarget`, whose local space is the sprite's own world units with the
    // pivot at the origin (the region spans -pivot * size .. (1 - pivot) * size, size = rect / ppu).
    void AddSprite(const Affine2D& localToTarget, const Sprite& sprite, Color tint, DrawEffect effect = {},
                   TextureFilter filter = TextureFilter::Bilinear);

    // A UI image stretched over `rect`; without a sprite it is a plain rectangle of `tint`.
    void AddImage(const Rect& rect, const Sprite* sprite, Color tint, DrawEffect effect = {});
    // The same for a rect in some local space (rotated or scaled UI).
    void AddImage(const Affine2D& localToTarget, const Rect& localRect, const Sprite* sprite, Color tint,
                  DrawEffect effect = {});

    // Text is drawn texel for texel, so it stays crisp.
    void AddText(const TextQuad& text, Color color);

    // Clip rects nest: each push intersects with the one in force.
    void PushClip(const Rect& rect);
    void PopClip();
    std::optional<Rect> currentClip() const;

    const std::vector<DrawVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<DrawCommand>& commands() const { return commands_; }

  private:
    DrawCommand& CommandFor(const DrawState& state);

    std::vector<DrawVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<DrawCommand> commands_;
    std::vector<Rect> clipStack_;
};

// Four corners of a local rect mapped to target pixels, uv spanning `uv`, in the order
// bottom-left, top-left, top-right, bottom-right.
std::array<DrawVertex, 4> RectCorners(const Affine2D& localToTarget, const Rect& localRect, const UvRect& uv,
                                      Color color);

}  // namespace engine
