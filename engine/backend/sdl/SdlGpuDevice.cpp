/*
 * Plays draw lists through an SDL_Renderer, by way of a kept frame texture when the renderer
 * supports one. A frame starts with BeginFrame, or with BeginPartialFrame and a list of areas;
 * Submit then draws either everything or only what reaches those areas, and EndFrame copies the
 * texture to the output. PrepareTarget runs at the start of both kinds of frame and settles the
 * size, scale and target that the clipping and drawing steps rely on. Each command passes from
 * Play, which plans its effect, to DrawPass, which draws one pass of it.
 */
#include "engine/backend/sdl/SdlGpuDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/render/FrameDamage.h"

namespace engine {
namespace {

Uint8 ToByte(float v) {
    // Adding 0.5 makes the truncating cast round to nearest: 0.5 becomes 127.5, then 128. Clamping
    // first keeps the result within 0 to 255.
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color ToSdl(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

SDL_BlendMode ToSdl(PassBlend blend) {
    return blend == PassBlend::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Compared as bytes, so channels that differ by less than one output step still count as gray.
bool IsGray(Color c) {
    return ToByte(c.r) == ToByte(c.g) && ToByte(c.g) == ToByte(c.b);
}

// Must pass before a command is played: AllTintsGray and DrawPass index both arrays without
// checks. The sum is widened to size_t so that a large firstIndex cannot wrap round and appear to
// fit.
bool IndicesInRange(const DrawList& list, const DrawCommand& command) {
    const auto& indices = list.indices();
    if (static_cast<size_t>(command.firstIndex) + command.indexCount > indices.size()) return false;
    const size_t vertexCount = list.vertices().size();
    for (uint32_t i = 0; i < command.indexCount; ++i)
        if (indices[command.firstIndex + i] >= vertexCount) return false;
    return true;
}

bool AllTintsGray(const DrawList& list, const DrawCommand& command) {
    for (uint32_t i = 0; i < command.indexCount; ++i)
        if (!IsGray(list.vertices()[list.indices()[command.firstIndex + i]].color)) return false;
    return true;
}

}  // namespace

SdlGpuDevice::SdlGpuDevice(SDL_Renderer* renderer) : renderer_(renderer), textures_(renderer) {}

SdlGpuDevice::~SdlGpuDevice() {
    if (target_) SDL_DestroyTexture(target_);
}

bool SdlGpuDevice::PrepareTarget(int width, int height) {
    // The scale read below has to be the output's, not that of a texture left bound as target.
    SDL_SetRenderTarget(renderer_, nullptr);
    // Compared before the new size is stored; a kept frame of another size cannot be drawn over.
    if (std::max(width, 1) != width_ || std::max(height, 1) != height_) targetValid_ = false;
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
    if (lw != width_ || lh != height_) SDL_RenderSetLogicalSize(renderer_, width_, height_);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    scaled_ = sx != 1.0f || sy != 1.0f;
    textures_.SetOutputScale(std::min(sx, sy));
    if (!SDL_RenderTargetSupported(renderer_)) return false;

    // The texture matches the output pixels the frame covers: 1080 x 2520 at scale 0.5 gives 540 x
    // 1260.
    const int tw = std::max(1, static_cast<int>(std::lround(width_ * sx)));
    const int th = std::max(1, static_cast<int>(std::lround(height_ * sy)));
    if (!target_ || tw != targetWidth_ || th != targetHeight_) {
        if (target_) SDL_DestroyTexture(target_);
        target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, tw, th);
        targetWidth_ = tw;
        targetHeight_ = th;
        // A new texture has no defined contents, so a whole frame must be drawn before any partial
        // one.
        targetValid_ = false;
        if (!target_) return false;
        // The copy in EndFrame should replace what is there, alpha included, and not blend or
        // smooth it.
        SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(target_, SDL_ScaleModeNearest);
    }
    if (SDL_SetRenderTarget(renderer_, target_) != 0) return false;
    // A texture target has no logical size: the same mapping, as a scale.
    SDL_RenderSetScale(renderer_, static_cast<float>(tw) / width_, static_cast<float>(th) / height_);
    return true;
}

// The frame's colour over the whole frame, or over one area of it; letterbox bars are the copy's.
void SdlGpuDevice::FillFrame(Color clear, const std::optional<Rect>& area) {
    // An area that holds no pixel centre has nothing to clear.
    if (!ApplyClip(area)) return;
    // Without blending, a translucent clear colour overwrites the old pixels instead of mixing
    // with them.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_Rect all{0, 0, width_, height_};
    SDL_RenderFillRect(renderer_, &all);
}

void SdlGpuDevice::BeginFrame(int width, int height, Color clear) {
    areas_.clear();
    onTarget_ = PrepareTarget(width, height);
    if (!onTarget_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        // Clearing covers the whole output, letterbox bars included; the frame's colour is only its own.
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    FillFrame(clear, std::nullopt);
    // From here on, later partial frames of this size may build on the texture. Frames drawn
    // straight to the output leave nothing to build on.
    targetValid_ = onTarget_;
}

bool SdlGpuDevice::BeginPartialFrame(int width, int height, Color clear, const std::vector<Rect>& areas) {
    onTarget_ = PrepareTarget(width, height);
    // Clearing areas_ matters on refusal: a leftover list would make the next Submit draw only
    // those areas.
    if (!onTarget_ || !targetValid_ || areas.empty()) {
        areas_.clear();
        return false;
    }
    areas_ = areas;
    for (const Rect& area : areas_) FillFrame(clear, area);
    return true;
}

void SdlGpuDevice::Submit(const DrawList& list) {
    if (!areas_.empty()) {
        SubmitAreas(list);
        return;
    }
    for (const engine::DrawCommand& command : list.commands()) {
        // Fewer than three indices make no triangle, and a command with a bad index is dropped
        // whole.
        if (command.indexCount < 3 || !IndicesInRange(list, command)) continue;
        if (!ApplyClip(command.clip)) continue;
        Play(list, command);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Each damaged area in turn, with every command that reaches into it drawn inside it alone.
void SdlGpuDevice::SubmitAreas(const DrawList& list) {
    // Worked out once per command, since the loop below tests each command against every area.
    std::vector<Rect> bounds;
    bounds.reserve(list.commands().size());
    for (const engine::DrawCommand& command : list.commands()) bounds.push_back(CommandBounds(list, command));
    for (const Rect& area : areas_) {
        for (size_t i = 0; i < list.commands().size(); ++i) {
            const engine::DrawCommand& command = list.commands()[i];
            if (command.indexCount < 3 || !bounds[i].Overlaps(area) || !IndicesInRange(list, command))
                continue;
            // The command's own clip still applies inside the area; without the intersection,
            // drawing would spill onto kept pixels that were not cleared and blend over them
            // twice.
            const Rect clip = command.clip ? Rect::Intersect(*command.clip, area) : area;
            if (!ApplyClip(clip)) continue;
            Play(list, command);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlGpuDevice::EndFrame() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (onTarget_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        // A clip left on the output would cut off the copy below.
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        // Clearing ignores the logical size and so blackens the letterbox bars too, while the copy
        // fills just the logical frame.
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    }
    areas_.clear();
    onTarget_ = false;
    textures_.Sweep();
}

// Same pixel ownership as the software renderer: a pixel is inside when its centre is.
bool SdlGpuDevice::ApplyClip(const std::optional<Rect>& clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return true;
    }
    const Rect& c = *clip;
    // Flips the clip to rows from the top: in a 2520-high frame, y = 100 with h = 50 gives top
    // 2370 and bottom 2420, so rows 2370 to 2419.
    const double top = height_ - (static_cast<double>(c.y) + c.h),
                 bottom = height_ - static_cast<double>(c.y);
    // Pixel 10 has its centre at 10.5, so a left edge of 10.5 keeps it and one of 10.6 starts at
    // pixel 11. x1 and y1 are exclusive.
    const int x0 = std::max(0, static_cast<int>(std::ceil(c.x - 0.5)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(static_cast<double>(c.x) + c.w - 0.5)));
    const int y0 = std::max(0, static_cast<int>(std::floor(top + 0.5)));
    const int y1 = std::min(height_, static_cast<int>(std::floor(bottom + 0.5)));
    // The previous clip stays set in this case, so callers have to skip their drawing on false.
    if (x0 >= x1 || y0 >= y1) return false;
    const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_, &rect);
    return true;
}

// The tints are scanned only for textured commands. The passes are drawn in plan order, each over
// the result of the one before.
void SdlGpuDevice::Play(const DrawList& list, const engine::DrawCommand& command) {
    const bool textured = command.state.texture != nullptr;
    const EffectPlan plan =
        PlanEffect(command.state.effect, textured, textured && AllTintsGray(list, command));
    for (const EffectPass& pass : plan.view()) DrawPass(list, command, pass);
}

void SdlGpuDevice::DrawPass(const DrawList& list, const engine::DrawCommand& command,
                            const EffectPass& pass) {
    SDL_Texture* texture = nullptr;
    if (command.state.texture) {
        const TextureFilter filter = scaled_ ? TextureFilter::Bilinear : command.state.filter;
        texture = textures_.Get(command.state.texture, pass.texture, filter);
        // Without its texture the pass is left out; the command's other passes still run.
        if (!texture) return;
        SDL_SetTextureBlendMode(texture, ToSdl(pass.blend));
    } else {
        // SDL_RenderGeometry takes its blend mode from the texture if there is one, otherwise from
        // the renderer's draw state.
        SDL_SetRenderDrawBlendMode(renderer_, ToSdl(pass.blend));
    }
    const float amount = command.state.effect.amount;
    // Indices are expanded into a flat triangle list, because each pass computes its own vertex
    // colours. That is why the draw call gets no index array. The y flip happens here as well.
    vertices_.clear();
    for (uint32_t i = 0; i < command.indexCount; ++i) {
        const DrawVertex& v = list.vertices()[list.indices()[command.firstIndex + i]];
        vertices_.push_back({SDL_FPoint{v.position.x, static_cast<float>(height_) - v.position.y},
                             ToSdl(PassVertexColor(pass.color, v.color, amount)),
                             SDL_FPoint{v.uv.x, v.uv.y}});
    }
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
}

bool SdlGpuDevice::ReadPixels(std::vector<uint8_t>& rgba) const {
    if (width_ <= 0 || height_ <= 0) return false;
    // Where the logical frame lies in the output, in output pixels.
    SDL_Rect viewport;
    float sx = 1, sy = 1;
    SDL_RenderGetViewport(renderer_, &viewport);
    SDL_RenderGetScale(renderer_, &sx, &sy);
    // SDL reports the viewport in logical units, so an offset of 200 at scale 0.5 lies 100 output
    // pixels in.
    SDL_Rect area{static_cast<int>(std::lround(viewport.x * sx)),
                  static_cast<int>(std::lround(viewport.y * sy)), static_cast<int>(std::lround(width_ * sx)),
                  static_cast<int>(std::lround(height_ * sy))};
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    area.w = std::min(area.w, outW - area.x);
    area.h = std::min(area.h, outH - area.y);
    if (area.w <= 0 || area.h <= 0) return false;

    // Read in output pixels, without the logical scaling, then put it back.
    std::vector<uint8_t> output(static_cast<size_t>(area.w) * area.h * 4);
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    const int status =
        SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, output.data(), area.w * 4);
    // Restored before the status is checked, so a failed read leaves the renderer's mapping as it
    // was.
    SDL_RenderSetLogicalSize(renderer_, width_, height_);
    if (status != 0) return false;

    if (area.w == width_ && area.h == height_) {
        rgba = std::move(output);
        return true;
    }
    rgba.resize(static_cast<size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        // Takes the output pixel under the centre of each frame pixel: with 4 frame rows over 2
        // output rows, row 3 reads 3.5 * 2 / 4 = 1.75, so row 1.
        const int srcY = std::min(area.h - 1, static_cast<int>((y + 0.5) * area.h / height_));
        for (int x = 0; x < width_; ++x) {
            const int srcX = std::min(area.w - 1, static_cast<int>((x + 0.5) * area.w / width_));
            std::copy_n(&output[(static_cast<size_t>(srcY) * area.w + srcX) * 4], 4,
                        &rgba[(static_cast<size_t>(y) * width_ + x) * 4]);
        }
    }
    return true;
}

}  // namespace engine
