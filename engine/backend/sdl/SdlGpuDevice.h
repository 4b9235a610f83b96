// The RenderDevice on an SDL_Renderer (GPU accelerated, or SDL's own software renderer): plays a
// DrawList back with SDL_RenderGeometry. The frame size becomes the renderer's logical size, so SDL
// letterboxes it into whatever the output is (bars are black). Our bottom-left y is flipped to
// SDL's top-left here; textures are cached per Texture id and revision (SdlTextureCache.h), and the
// grayscale and fill-phase effects are drawn in passes over derived textures (EffectPasses.h).
//
// Nearest filtering asks for texels landing 1:1 on pixels (text); when the output is scaled they
// cannot, and nearest sampling would make text ragged, so every texture is then filtered linearly.
//
// The device does not present: its owner (SdlWindow) does, after EndFrame. ReadPixels reads the
// renderer's target, so it is valid between EndFrame and the present.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/backend/sdl/EffectPasses.h"
#include "engine/backend/sdl/SdlTextureCache.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class SdlGpuDevice final : public RenderDevice {
  public:
    // The renderer stays the caller's and must outlive the device.
    explicit SdlGpuDevice(SDL_Renderer* renderer);

    void BeginFrame(int width, int height, Color clear) override;
    void Submit(const DrawList& list) override;
    void EndFrame() override;

    // The frame at its logical size; when the output is scaled, sampled from the output pixels.
    bool ReadPixels(std::vector<uint8_t>& rgba) const override;
    int frameWidth() const override { return width_; }
    int frameHeight() const override { return height_; }

    const SdlTextureCache& textures() const { return textures_; }

  private:
    void Play(const DrawList& list, const engine::DrawCommand& command);
    void DrawPass(const DrawList& list, const engine::DrawCommand& command, const EffectPass& pass);
    bool ApplyClip(const engine::DrawCommand& command);

    SDL_Renderer* renderer_;
    SdlTextureCache textures_;
    int width_ = 0, height_ = 0;
    bool scaled_ = false;               // the output is not 1:1 with the frame
    std::vector<SDL_Vertex> vertices_;  // scratch, reused between commands
    std::vector<int> indices_;
};

}  // namespace engine
