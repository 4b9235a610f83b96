// The RenderDevice on an SDL_Renderer (GPU accelerated, or SDL's own software renderer): plays a
// DrawList back with SDL_RenderGeometry. The frame size becomes the renderer's logical size, so SDL
// letterboxes it into whatever the output is (bars are black). Our bottom-left y is flipped to
// SDL's top-left here; textures are cached per Texture id and revision (SdlTextureCache.h), and the
// grayscale and fill-phase effects are drawn in passes over derived textures (EffectPasses.h).
//
// Nearest filtering asks for texels landing 1:1 on pixels (text); when the output is scaled they
// cannot, and nearest sampling would make text ragged, so every texture is then filtered linearly.
//
// Where the renderer can draw into textures, frames are drawn into a kept frame texture that EndFrame
// copies to the output. A frame may then be begun with the areas that changed (FrameDamage.h): only
// they are cleared and drawn again, with every command that reaches them, and the rest of the kept
// frame stays. Under a software GL this is most of the cost of a menu whose few pictures move.
//
// The device does not present: its owner (SdlWindow) does, after EndFrame. ReadPixels reads the
// renderer's output, so it is valid between EndFrame and the present.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/backend/sdl/EffectPasses.h"
#include "engine/backend/sdl/SdlTextureCache.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class SdlGpuDevice final : public RenderDevice {
  public:
    // The renderer stays the caller's and must outlive the device.
    explicit SdlGpuDevice(SDL_Renderer* renderer);
    ~SdlGpuDevice() override;
    SdlGpuDevice(const SdlGpuDevice&) = delete;
    SdlGpuDevice& operator=(const SdlGpuDevice&) = delete;

    void BeginFrame(int width, int height, Color clear) override;
    // Begins a frame that draws only `areas` (target pixels, origin bottom-left) over the kept
    // frame. False, with nothing begun, when there is no kept frame of this size to draw over:
    // then BeginFrame must draw the whole frame.
    bool BeginPartialFrame(int width, int height, Color clear, const std::vector<Rect>& areas) override;
    void Submit(const DrawList& list) override;
    void EndFrame() override;

    // The frame at its logical size; when the output is scaled, sampled from the output pixels.
    bool ReadPixels(std::vector<uint8_t>& rgba) const override;
    int frameWidth() const override { return width_; }
    int frameHeight() const override { return height_; }

    const SdlTextureCache& textures() const { return textures_; }
    SdlTextureCache& textures() { return textures_; }

  private:
    void Play(const DrawList& list, const engine::DrawCommand& command);
    void DrawPass(const DrawList& list, const engine::DrawCommand& command, const EffectPass& pass);
    bool ApplyClip(const std::optional<Rect>& clip);
    void SubmitAreas(const DrawList& list);
    // Sets the logical size and the kept frame texture up for a width x height frame; false when
    // frames go straight to the output.
    bool PrepareTarget(int width, int height);
    void FillFrame(Color clear, const std::optional<Rect>& area);

    SDL_Renderer* renderer_;
    SdlTextureCache textures_;
    int width_ = 0, height_ = 0;
    bool scaled_ = false;            // the output is not 1:1 with the frame
    SDL_Texture* target_ = nullptr;  // the kept frame, at output resolution
    int targetWidth_ = 0, targetHeight_ = 0;
    bool targetValid_ = false;          // holds a whole frame of the current size
    bool onTarget_ = false;             // the frame under way is drawn into the kept frame
    std::vector<Rect> areas_;           // of the partial frame under way; empty: a whole frame
    std::vector<SDL_Vertex> vertices_;  // scratch, reused between commands
    std::vector<int> indices_;
};

}  // namespace engine
