// The GPU device played on SDL's software renderer over a memory surface (no display needed), checked
// against the SoftwareRenderer, the reference for every RenderDevice: placement and y flip, clips,
// the effect passes, letterboxing and the texture cache.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/backend/sdl/SdlGpuDevice.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/SoftwareRenderer.h"

namespace engine {
namespace {

using test::Rgba;

class SurfaceRenderer {
  public:
    SurfaceRenderer(int w, int h) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    ~SurfaceRenderer() {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    SDL_Renderer* renderer() const { return renderer_; }
    // Surface pixel (x, y), rows from the top.
    Rgba At(int x, int y) const {
        const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

test::Frame Play(RenderDevice& device, const DrawList& list, int w, int h, Color clear) {
    device.BeginFrame(w, h, clear);
    device.Submit(list);
    device.EndFrame();
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(device.ReadPixels(rgba));
    EXPECT_EQ(rgba.size(), static_cast<size_t>(w) * h * 4);
    rgba.resize(static_cast<size_t>(w) * h * 4);
    return test::Frame(w, h, std::move(rgba));
}

struct Pair {
    test::Frame gpu, reference;
};

Pair PlayBoth(const DrawList& list, int w, int h, Color clear = Color::Black()) {
    SurfaceRenderer target(w, h);
    EXPECT_NE(target.renderer(), nullptr) << SDL_GetError();
    SdlGpuDevice gpu(target.renderer());
    SoftwareRenderer reference({.threads = 1});
    return {Play(gpu, list, w, h, clear), Play(reference, list, w, h, clear)};
}

// Pixels that differ by more than `tolerance` in some channel.
int Mismatches(const Pair& p, int tolerance) {
    int n = 0;
    for (int y = 0; y < p.gpu.height(); ++y)
        for (int x = 0; x < p.gpu.width(); ++x)
            if (!test::Near(p.gpu.At(x, y), p.reference.At(x, y), tolerance) && ++n <= 5)
                ADD_FAILURE() << "at (" << x << ", " << y << "): " << p.gpu.At(x, y) << " vs "
                              << p.reference.At(x, y);
    return n;
}

TEST(SdlGpuDevice, SolidRectsLandWhereTheSoftwareRendererPutsThem) {
    DrawList list;
    list.AddSolidRect({0, 0, 20, 10}, Color::FromRGBA(0xff0000ff));    // bottom-left
    list.AddSolidRect({44, 30, 20, 18}, Color::FromRGBA(0x00ff00ff));  // top-right
    list.AddSolidRect({10, 5, 30, 30}, Color::FromRGBA(0x0000ff80));   // half over both
    const Pair p = PlayBoth(list, 64, 48, Color::FromRGBA(0x202020ff));
    EXPECT_EQ(p.gpu.At(2, 2), (Rgba{255, 0, 0, 255}));  // row 0 is the bottom row
    EXPECT_EQ(p.gpu.At(60, 45), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(Mismatches(p, 2), 0);
}

TEST(SdlGpuDevice, TexturedQuadsKeepTheTopRowOfTheTextureOnTop) {
    // Four distinct texels; drawn 1:1 with nearest sampling every pixel is one texel.
    auto texture = test::MakeTexture(8, 8, [](int x, int y) {
        return Rgba{x < 4 ? 255 : 0, y < 4 ? 255 : 0, 60, 255};
    });
    const Sprite sprite = test::WholeSprite(texture);
    DrawList list;
    list.AddSprite(Affine2D::TRS({12, 20}, 0, {1, 1}), sprite, Color::White(), {}, TextureFilter::Nearest);
    const Pair p = PlayBoth(list, 32, 32);
    // The texture's top-left texel (red + green) at the quad's top-left.
    EXPECT_EQ(p.gpu.At(9, 23), (Rgba{255, 255, 60, 255}));
    EXPECT_EQ(p.gpu.At(14, 17), (Rgba{0, 0, 60, 255}));
    // SDL's own software geometry may put a texel boundary one pixel off, so each texel block is
    // compared in its middle; outside the quad everything must match.
    for (auto [x, y] : {std::pair{9, 18}, {14, 22}, {6, 20}, {20, 20}, {12, 26}, {12, 14}})
        EXPECT_EQ(p.gpu.At(x, y), p.reference.At(x, y)) << x << ", " << y;
}

TEST(SdlGpuDevice, ClipsCutLikeTheSoftwareRenderer) {
    DrawList list;
    list.PushClip({8.4f, 6.6f, 20.2f, 11.0f});
    list.AddSolidRect({0, 0, 64, 48}, Color::FromRGBA(0xffcc00ff));
    list.PushClip({20, 0, 100, 100});  // nested: intersects
    list.AddSolidRect({0, 0, 64, 48}, Color::FromRGBA(0x0066ffff));
    list.PopClip();
    list.PopClip();
    list.PushClip({70, 70, 10, 10});  // entirely outside: nothing
    list.AddSolidRect({0, 0, 64, 48}, Color::FromRGBA(0xffffffff));
    list.PopClip();
    const Pair p = PlayBoth(list, 64, 48);
    EXPECT_EQ(p.gpu.At(10, 10), (Rgba{255, 204, 0, 255}));
    EXPECT_EQ(p.gpu.At(25, 10), (Rgba{0, 102, 255, 255}));
    EXPECT_EQ(p.gpu.At(40, 40), test::kBlack);
    EXPECT_EQ(Mismatches(p, 0), 0);
}

// The effect passes against the software renderer's per-pixel formulas, over a coloured backdrop so
// that blending counts too. Compared in the middle of the quad, away from filtered edges.
TEST(SdlGpuDevice, EffectsMatchTheSoftwareRenderer) {
    struct Case {
        const char* name;
        DrawEffect effect;
        Color tint;
        Rgba texel;
        bool textured = true;
    };
    const Color gray = {0.6f, 0.6f, 0.6f, 1};
    const Color coloured = {1.0f, 0.5f, 0.2f, 0.8f};
    const Case cases[] = {
        {"plain", {}, Color::White(), {200, 100, 50, 255}},
        {"plain tinted, translucent texel", {}, coloured, {200, 100, 50, 128}},
        {"grayscale, white tint", DrawEffect::Grayscale(), Color::White(), {200, 100, 50, 255}},
        {"grayscale, gray tint", DrawEffect::Grayscale(), gray, {30, 220, 90, 255}},
        {"grayscale, coloured tint", DrawEffect::Grayscale(), coloured, {30, 220, 90, 255}},
        {"grayscale, coloured tint, translucent", DrawEffect::Grayscale(), coloured, {250, 40, 160, 100}},
        {"fill phase 0", DrawEffect::FillPhase(0), coloured, {200, 100, 50, 255}},
        {"fill phase 0.5", DrawEffect::FillPhase(0.5f), coloured, {200, 100, 50, 255}},
        {"fill phase 1", DrawEffect::FillPhase(1), Color::White(), {200, 100, 50, 255}},
        {"fill phase 0.3, translucent", DrawEffect::FillPhase(0.3f), Color::White(), {10, 80, 240, 90}},
        {"untextured grayscale", DrawEffect::Grayscale(), coloured, {}, false},
        {"untextured fill phase", DrawEffect::FillPhase(0.4f), coloured, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto texture = test::SolidTexture(8, 8, c.texel);
        const Sprite sprite = test::WholeSprite(texture);
        DrawList list;
        list.AddSolidRect({0, 0, 32, 32}, Color::FromRGBA(0x3050a0ff));
        list.AddImage({4, 4, 24, 24}, c.textured ? &sprite : nullptr, c.tint, c.effect);
        const Pair p = PlayBoth(list, 32, 32);
        EXPECT_RGBA_NEAR(p.gpu.At(16, 16), p.reference.At(16, 16), 3);
        EXPECT_RGBA_NEAR(p.gpu.At(8, 24), p.reference.At(8, 24), 3);
    }
}

// A 100 x 100 frame on a 200 x 300 output: scaled by two, with 50-row bars above and below.
TEST(SdlGpuDevice, FramesAreLetterboxedIntoALargerOutputAndReadBackAtTheirOwnSize) {
    SurfaceRenderer target(200, 300);
    ASSERT_NE(target.renderer(), nullptr);
    SdlGpuDevice gpu(target.renderer());
    DrawList list;
    list.AddSolidRect({0, 0, 50, 100}, Color::FromRGBA(0xff0000ff));  // left half
    const test::Frame frame = Play(gpu, list, 100, 100, Color::FromRGBA(0x0000ffff));

    EXPECT_EQ(target.At(100, 20), test::kBlack);   // bar above
    EXPECT_EQ(target.At(100, 280), test::kBlack);  // bar below
    EXPECT_EQ(target.At(50, 150), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(target.At(150, 150), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(target.At(150, 51), (Rgba{0, 0, 255, 255}));

    EXPECT_EQ(frame.At(10, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(frame.At(10, 99), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(frame.At(90, 0), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(frame.At(90, 99), (Rgba{0, 0, 255, 255}));
}

TEST(SdlGpuDevice, TexturesUploadOncePerRevisionAndLeaveWithTheirTexture) {
    SurfaceRenderer target(16, 16);
    ASSERT_NE(target.renderer(), nullptr);
    SdlGpuDevice gpu(target.renderer());
    auto texture = test::SolidTexture(4, 4, {255, 0, 0, 255});
    auto frame = [&](DrawEffect effect) {
        DrawList list;
        if (texture) {
            const Sprite sprite = test::WholeSprite(texture);
            list.AddImage({0, 0, 16, 16}, &sprite, Color::White(), effect);
        }
        return Play(gpu, list, 16, 16, Color::Black());
    };

    frame({});
    frame({});
    EXPECT_EQ(gpu.textures().uploads(), 1u);
    EXPECT_EQ(gpu.textures().size(), 1u);

    frame(DrawEffect::Grayscale());  // one more copy, made once
    frame(DrawEffect::Grayscale());
    EXPECT_EQ(gpu.textures().uploads(), 2u);

    std::fill(texture->rgba.begin(), texture->rgba.end(), uint8_t{255});
    ++texture->revision;
    const test::Frame white = frame({});
    EXPECT_EQ(white.At(8, 8), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(gpu.textures().uploads(), 3u);

    texture.reset();
    frame({});  // draws nothing; the sweep at its end lets the copy go
    EXPECT_EQ(gpu.textures().size(), 0u);
}

TEST(SdlGpuDevice, ATextureWithoutItsPixelsIsSkippedWithALogLine) {
    SurfaceRenderer target(16, 16);
    ASSERT_NE(target.renderer(), nullptr);
    SdlGpuDevice gpu(target.renderer());
    auto broken = std::make_shared<Texture>();
    broken->width = 4;
    broken->height = 4;  // no pixels at all
    broken->name = "Broken/tex";
    const Sprite sprite = test::WholeSprite(broken);
    DrawList list;
    list.AddImage({0, 0, 16, 16}, &sprite, Color::White());
    log::Capture capture;
    const test::Frame frame = Play(gpu, list, 16, 16, Color::FromRGBA(0x112233ff));
    EXPECT_EQ(frame.At(8, 8), (Rgba{0x11, 0x22, 0x33, 255}));
    EXPECT_TRUE(capture.Contains("RENDER: texture \"Broken/tex\""));
    Play(gpu, list, 16, 16, Color::Black());
    EXPECT_EQ(gpu.textures().uploads(), 0u);
}

}  // namespace
}  // namespace engine
