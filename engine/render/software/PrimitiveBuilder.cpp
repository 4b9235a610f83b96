/*
 * Turns the triangles of a draw list into primitives in draw order, which the steps that skip
 * hidden pixels depend on. AppendCommand works out one CommandContext per command and walks the
 * indices: six that form an axis-aligned rectangle of one colour become a Rect, otherwise three
 * are handled as a Triangle. On the way, positions go from bottom-left units to top-left pixels
 * and texture coordinates to texels. Shapes that are invisible, clipped away or out of texel range
 * add nothing. A Triangle keeps its setup in a second array of the set and refers to it by index.
 */
#include "engine/render/software/PrimitiveBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/software/SpanShader.h"
#include "engine/render/software/TriangleRasterizer.h"

namespace engine::raster {
namespace {

constexpr double kPositionSnap = 1.0 / 256;  // pixels: closer corners count as one line
constexpr double kUvTolerance = 1e-5;
constexpr double kTexelLimit = 16384;  // texel coordinates beyond this are not drawn (16.16 range)

constexpr double kCoordinateLimit = 1 << 28;

int CeilToInt(double v) {
    return static_cast<int>(std::ceil(std::clamp(v, -kCoordinateLimit, kCoordinateLimit)));
}
int FloorToInt(double v) {
    return static_cast<int>(std::floor(std::clamp(v, -kCoordinateLimit, kCoordinateLimit)));
}

// A pixel belongs to a shape when its centre lies in [min, max) on both axes of the draw list's own
// (bottom-left) coordinates. Columns are the same either way up; rows counted from the top then
// take centres in (top, bottom].
void ColumnSpan(double left, double right, int& first, int& end) {
    // Left 1.5 and right 3.5 give columns 1 and 2: centre 1.5 is in, centre 3.5 is out. A
    // neighbour starting at 3.5 takes column 3, so a shared edge neither overlaps nor leaves a
    // gap.
    first = CeilToInt(left - 0.5);
    end = CeilToInt(right - 0.5);
}
void RowSpan(double top, double bottom, int& first, int& end) {
    // The tie goes the other way here: top 1.5 and bottom 3.5 give rows 2 and 3, because the flip
    // turns the included lower edge into the larger row coordinate.
    first = FloorToInt(top + 0.5);
    end = FloorToInt(bottom + 0.5);
}

uint32_t ToByte(float v) {
    return static_cast<uint32_t>(Clamp01(v) * 255.0f + 0.5f);
}

Pixel PremultipliedOf(Color c) {
    return Premultiply(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
}

// Compares rounded bytes, not floats, so a channel of 0.999 counts as white, just as it does in
// the premultiplied tint.
TintMode TintModeOf(Color c) {
    const bool white = ToByte(c.r) == 255 && ToByte(c.g) == 255 && ToByte(c.b) == 255;
    if (!white) return TintMode::Channels;
    return ToByte(c.a) == 255 ? TintMode::None : TintMode::Alpha;
}

bool Finite(const DrawVertex& v) {
    return std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.uv.x) &&
           std::isfinite(v.uv.y);
}

// Index of the value within snapping distance, adding it if there is room; -1 when a third appears.
int SnapIndex(double value, double (&values)[2], int& count) {
    // The first value seen stands for its whole line; later ones are compared with it and do not
    // move it.
    for (int i = 0; i < count; ++i)
        if (std::abs(values[i] - value) <= kPositionSnap) return i;
    if (count == 2) return -1;
    values[count] = value;
    return count++;
}

}  // namespace

// What the primitives of one command share, worked out once before its indices are walked.
struct PrimitiveBuilder::CommandContext {
    Shading base;  // texture, effect and filter; tint is per primitive
    uint64_t textureId = 0;
    uint32_t textureRevision = 0;
    PixelBounds clip;
    double texWidth = 1, texHeight = 1;
    double halfTexel = 0;  // subtracted from texel coordinates for bilinear taps

    // The shading of a primitive of one colour; false when it would draw nothing.
    bool ShadingFor(Color color, Shading& out) const {
        out = base;
        out.tint = PremultipliedOf(color);
        out.tintMode = TintModeOf(color);
        if (PixelAlpha(out.tint) == 0) return false;
        if (!out.texture) {
            // Without a texture every pixel shades alike, so the effect is applied once to a white
            // texel and folded into the tint. Clearing the effect keeps it from being applied a
            // second time per pixel.
            out.tint = ShadeTexel(0xFFFFFFFFu, out.tint, out.effect, out.fill256);
            out.effect = EffectKind::None;
        }
        return true;
    }
};

PrimitiveBuilder::PrimitiveBuilder(TextureStore& textures, int width, int height, int pixelWidth,
                                   int pixelHeight, uint64_t frame, ResampledRects* resampled)
    : textures_(textures),
      height_(height),
      pixelWidth_(pixelWidth),
      pixelHeight_(pixelHeight),
      scaleX_(width > 0 ? static_cast<double>(pixelWidth) / width : 1.0),
      scaleY_(height > 0 ? static_cast<double>(pixelHeight) / height : 1.0),
      scaled_(pixelWidth != width || pixelHeight != height),
      frame_(frame),
      resampled_(resampled) {}

// Adds to `out` without clearing it, so lists appended later are drawn on top.
void PrimitiveBuilder::Append(const DrawList& list, PrimitiveSet& out) {
    for (const DrawCommand& command : list.commands()) AppendCommand(list, command, out);
}

void PrimitiveBuilder::AppendCommand(const DrawList& list, const DrawCommand& command, PrimitiveSet& out) {
    CommandContext ctx;
    ctx.clip = {0, 0, pixelWidth_, pixelHeight_};
    if (command.clip) {
        const Rect& c = *command.clip;
        PixelBounds clip;
        ColumnSpan(c.x * scaleX_, (c.x + c.w) * scaleX_, clip.x0, clip.x1);
        // The clip uses the same centre rule as the shapes, so a clip and a shape with the same
        // edges cover the same pixels.
        RowSpan((height_ - (static_cast<double>(c.y) + c.h)) * scaleY_,
                (height_ - static_cast<double>(c.y)) * scaleY_, clip.y0, clip.y1);
        ctx.clip = ctx.clip.Intersect(clip);
    }
    if (ctx.clip.empty()) return;

    const DrawState& state = command.state;
    if (state.texture) {
        ctx.base.texture = textures_.Get(state.texture, frame_);
        ctx.textureId = state.texture->id;
        ctx.textureRevision = state.texture->revision;
        // A command whose texture cannot be had is skipped whole, not drawn untextured.
        if (!ctx.base.texture) return;
        ctx.texWidth = ctx.base.texture->width();
        ctx.texHeight = ctx.base.texture->height();
    }
    ctx.base.effect = state.effect.kind;
    ctx.base.fill256 = static_cast<uint32_t>(Clamp01(state.effect.amount) * 256.0f + 0.5f);
    // Nearest sampling is asked for to keep text crisp at 1:1; scaled it would make it ragged.
    ctx.base.bilinear = state.filter == TextureFilter::Bilinear || scaled_;
    // Bilinear taps count from texel centres: a coordinate of 3.5, the middle of texel 3, becomes
    // 3.0, whose zero fraction selects texel 3 alone.
    ctx.halfTexel = ctx.base.bilinear ? 0.5 : 0.0;

    const std::vector<DrawVertex>& vertices = list.vertices();
    const std::vector<uint32_t>& indices = list.indices();
    const size_t end = std::min<size_t>(command.firstIndex + command.indexCount, indices.size());
    // Stops before an incomplete last triangle. After a failed rectangle match the walk moves on
    // by one triangle, not two, so a rectangle starting at the next triangle is still found.
    for (size_t i = command.firstIndex; i + 3 <= end;) {
        const DrawVertex* corners[6] = {};
        const size_t available = std::min<size_t>(6, end - i);
        for (size_t k = 0; k < available; ++k) corners[k] = &vertices[indices[i + k]];
        if (available == 6 && TryAppendRect(ctx, corners, out)) {
            i += 6;
            continue;
        }
        AppendTriangle(ctx, corners, out);
        i += 3;
    }
}

// True means the six indices are dealt with, even if nothing was added; false hands the first
// three to AppendTriangle. Nothing is added to `out` before a false return, so the fallback cannot
// draw a shape twice.
bool PrimitiveBuilder::TryAppendRect(const CommandContext& ctx, const DrawVertex* corners[6],
                                     PrimitiveSet& out) {
    double xs[2], ys[2];
    int nx = 0, ny = 0;
    int code[6];
    for (int k = 0; k < 6; ++k) {
        if (!Finite(*corners[k]) || !(corners[k]->color == corners[0]->color)) return false;
        const int ix = SnapIndex(corners[k]->position.x, xs, nx);
        const int iy = SnapIndex(corners[k]->position.y, ys, ny);
        if (ix < 0 || iy < 0) return false;
        // Bit 0 is the column and bit 1 the row, numbered in order of appearance, so opposite
        // corners differ in both bits.
        code[k] = ix | (iy << 1);
    }
    if (nx != 2 || ny != 2) return false;
    // Each triangle takes three different corners and they leave out opposite ones, so the pair
    // tiles the rectangle along one diagonal.
    for (int t = 0; t < 2; ++t) {
        const int* c = code + 3 * t;
        if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) return false;
    }
    // The four codes add up to 6, so subtracting the three used leaves the missing one. Triangles
    // 0,1,2 and 2,1,3 miss 3 and 0, and 3 ^ 0 is 3, so they tile the rectangle; missing 3 and 2
    // gives 1, an overlapping pair, and is refused.
    const int missingA = 6 - code[0] - code[1] - code[2];
    const int missingB = 6 - code[3] - code[4] - code[5];
    if ((missingA ^ missingB) != 3) return false;

    // u may depend on the column only and v on the row only.
    double uAt[2] = {0, 0}, vAt[2] = {0, 0};
    bool uSeen[2] = {false, false}, vSeen[2] = {false, false};
    for (int k = 0; k < 6; ++k) {
        const int cx = code[k] & 1, cy = code[k] >> 1;
        const double u = corners[k]->uv.x, v = corners[k]->uv.y;
        // A rotated or sheared texture mapping fails here and is drawn as triangles, since a Rect
        // steps u along columns and v along rows independently.
        if (uSeen[cx] && std::abs(uAt[cx] - u) > kUvTolerance) return false;
        if (vSeen[cy] && std::abs(vAt[cy] - v) > kUvTolerance) return false;
        uAt[cx] = u;
        vAt[cy] = v;
        uSeen[cx] = vSeen[cy] = true;
    }

    // xs and ys hold values in the order they were met, so left, right, bottom and top must be
    // picked by comparison. A mirrored texture needs no special case: its du or dv simply comes
    // out negative.
    const bool lowXFirst = xs[0] < xs[1], lowYFirst = ys[0] < ys[1];
    const int li = lowXFirst ? 0 : 1, ri = 1 - li;  // left / right columns
    const int bi = lowYFirst ? 0 : 1, ti = 1 - bi;  // bottom / top rows (y up)
    const double left = xs[li] * scaleX_, right = xs[ri] * scaleX_;
    const double top = (height_ - ys[ti]) * scaleY_, bottom = (height_ - ys[bi]) * scaleY_;

    Primitive prim;
    prim.kind = PrimitiveKind::Rect;
    if (!ctx.ShadingFor(corners[0]->color, prim.shading)) return true;  // invisible: nothing to add
    ColumnSpan(left, right, prim.bounds.x0, prim.bounds.x1);
    RowSpan(top, bottom, prim.bounds.y0, prim.bounds.y1);
    prim.bounds = prim.bounds.Intersect(ctx.clip);
    if (prim.bounds.empty()) return true;

    if (prim.shading.texture) {
        const double uL = uAt[li] * ctx.texWidth, uR = uAt[ri] * ctx.texWidth;
        const double vT = vAt[ti] * ctx.texHeight, vB = vAt[bi] * ctx.texHeight;
        if (std::max({std::abs(uL), std::abs(uR), std::abs(vT), std::abs(vB)}) > kTexelLimit) return true;
        // Non-empty bounds imply left < right and top < bottom, so neither divisor is zero.
        double du = (uR - uL) / (right - left), dv = (vB - vT) / (bottom - top);
        // Sampled at the centre of the first pixel left after clipping. With left 10, bounds
        // starting at 12, uL 0 and du 1, u0 is 2.5, or 2.0 once the bilinear half texel is taken
        // off.
        double u0 = uL + (prim.bounds.x0 + 0.5 - left) * du - ctx.halfTexel;
        double v0 = vT + (prim.bounds.y0 + 0.5 - top) * dv - ctx.halfTexel;

        // Texels landing one for one on pixel centres: bilinear would return them unchanged.
        auto unit = [](double d) { return std::abs(d - 1.0) < 1e-5; };
        auto onTexel = [](double t) { return std::abs(t - std::round(t)) < 1.0 / 64; };
        if (unit(du) && unit(dv)) {
            if (prim.shading.bilinear && onTexel(u0) && onTexel(v0)) {
                // Going back to nearest restores the half texel: a bilinear u0 of 2.0 becomes 2.5,
                // the centre of texel 2, as far as possible from the borders where rounding could
                // pick a neighbour.
                prim.shading.bilinear = false;
                u0 = std::round(u0) + 0.5;
                v0 = std::round(v0) + 0.5;
            }
            // A step of 1.000009 would round to 65537 in 16.16 and drift along a long row; exactly
            // 1 gives 65536.
            if (!prim.shading.bilinear) du = dv = 1;
        }
        prim.rect = {
            static_cast<int32_t>(std::lround(u0 * 65536.0)), static_cast<int32_t>(std::lround(du * 65536.0)),
            static_cast<int32_t>(std::lround(v0 * 65536.0)), static_cast<int32_t>(std::lround(dv * 65536.0))};
        // Only rows that shrink are drawn from a block (DrawRectPrimitive).
        if (resampled_ && prim.shading.bilinear && std::abs(prim.rect.du) > (1 << 16))
            prim.resampled = resampled_->Find(prim, ctx.textureId, ctx.textureRevision, frame_);
    }
    out.primitives.push_back(prim);
    return true;
}

// Takes whatever TryAppendRect refused, including slanted shapes and corners of different colours.
// It reads just the first three corners, as the rest may be null near the end of the indices.
void PrimitiveBuilder::AppendTriangle(const CommandContext& ctx, const DrawVertex* corners[3],
                                      PrimitiveSet& out) {
    TriangleCorner c[3];
    double minX = std::numeric_limits<double>::max(), maxX = -minX, minY = minX, maxY = -minX;
    bool gouraud = false;
    for (int k = 0; k < 3; ++k) {
        const DrawVertex& v = *corners[k];
        if (!Finite(v)) return;
        c[k].x = v.position.x * scaleX_;
        c[k].y = (height_ - static_cast<double>(v.position.y)) * scaleY_;
        c[k].u = v.uv.x * ctx.texWidth - ctx.halfTexel;
        c[k].v = v.uv.y * ctx.texHeight - ctx.halfTexel;
        // One corner out of range drops the whole triangle.
        if (ctx.base.texture && std::max(std::abs(c[k].u), std::abs(c[k].v)) > kTexelLimit) return;
        const Pixel p = PremultipliedOf(v.color);
        // Corner colours are premultiplied before they are split into channels, so blending
        // between corners works on premultiplied values.
        for (int i = 0; i < 4; ++i) c[k].channels[i] = (p >> (8 * i)) & 0xFF;
        gouraud = gouraud || !(v.color == corners[0]->color);
        minX = std::min(minX, c[k].x);
        maxX = std::max(maxX, c[k].x);
        minY = std::min(minY, c[k].y);
        maxY = std::max(maxY, c[k].y);
    }

    Primitive prim;
    prim.kind = PrimitiveKind::Triangle;
    // With differing corner colours there is no single tint to test for invisibility or to fold an
    // effect into, so the command's shading is kept as it is and the colour comes from the corner
    // channels.
    if (gouraud) {
        prim.shading = ctx.base;
        prim.shading.tintMode = TintMode::Channels;
    } else if (!ctx.ShadingFor(corners[0]->color, prim.shading)) {
        return;
    }
    // Generous bounds: the rasteriser decides each row's span exactly.
    prim.bounds = {FloorToInt(minX - 0.5), FloorToInt(minY - 0.5), CeilToInt(maxX + 0.5),
                   CeilToInt(maxY + 0.5)};
    prim.bounds = prim.bounds.Intersect(ctx.clip);
    if (prim.bounds.empty()) return;

    TriangleSetup setup;
    // Both pushes wait until setup has succeeded, so a refused triangle leaves no entry in either
    // array. The index is read before the push and so names the slot the setup is about to take.
    if (!SetupTriangle(c, gouraud, setup)) return;
    prim.triangleIndex = static_cast<uint32_t>(out.triangles.size());
    out.triangles.push_back(setup);
    out.primitives.push_back(prim);
}

}  // namespace engine::raster
