// Cost of one software-rendered frame at the reference resolution (1080 x 2520): a 40 x 40 tile map,
// 8 skeletons of 25 rotated parts, then 300 UI quads (10 full-screen-ish panels and 290 buttons),
// all from one 512 x 512 synthetic atlas. Reports milliseconds per frame for three kinds of panel
// art (panels:0 open frames, 1 opaque pop-ups, 2 see-through glass), several thread counts, and
// with skipping of invisible work turned off (skip:0) as the raw cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace {

using namespace engine;

constexpr int kWidth = 1080;
constexpr int kHeight = 2520;

void Put(Texture& t, int x, int y, int r, int g, int b, int a) {
    uint8_t* p = &t.rgba[(static_cast<size_t>(y) * t.width + x) * 4];
    p[0] = static_cast<uint8_t>(r);
    p[1] = static_cast<uint8_t>(g);
    p[2] = static_cast<uint8_t>(b);
    p[3] = static_cast<uint8_t>(a);
}

// Coverage of a rounded rectangle of size w x h with corner radius r, antialiased over one texel.
int RoundedAlpha(int x, int y, int w, int h, float r) {
    const float cx = std::clamp(x + 0.5f, r, w - r), cy = std::clamp(y + 0.5f, r, h - r);
    const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
    return static_cast<int>(std::clamp(r - d + 0.5f, 0.0f, 1.0f) * 255.0f);
}

struct Atlas {
    std::shared_ptr<Texture> texture;
    Sprite part[4], tile[4], button;
    Sprite panel[3];  // by PanelKind
};

// What the ten large panels are made of: this decides how much of the frame can be skipped.
enum PanelKind {
    kFrame,  // opaque rim, open middle: the stage shows through (a HUD)
    kSolid,  // opaque with rounded corners (stacked pop-ups over a hidden stage)
    kGlass,  // see-through middle at alpha 110: every layer blends (worst case)
};

Sprite Region(const std::shared_ptr<Texture>& t, float x, float y, float w, float h) {
    Sprite s;
    s.texture = t;
    s.rect = {x, y, w, h};
    s.pixelsPerUnit = 1;
    return s;
}

Atlas MakeAtlas() {
    Atlas a;
    a.texture = std::make_shared<Texture>();
    Texture& t = *a.texture;
    t.width = t.height = 512;
    t.rgba.assign(512 * 512 * 4, 0);
    // Skeleton parts: soft ellipses, 120 x 120, in the top row.
    for (int k = 0; k < 4; ++k) {
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) {
                const float dx = (x - 59.5f) / 60, dy = (y - 59.5f) / (40 + 5 * k);
                const float d = std::sqrt(dx * dx + dy * dy);
                Put(t, 128 * k + x, y, 60 * k + 40, 200 - x, 100 + y,
                    static_cast<int>(std::clamp((1 - d) * 20, 0.0f, 1.0f) * 255));
            }
        a.part[k] = Region(a.texture, 128.0f * k, 0, 120, 120);
    }
    // Ground tiles: opaque 32 x 32.
    for (int k = 0; k < 4; ++k) {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                Put(t, 32 * k + x, 128 + y, 40 + 30 * k, 120 + (x ^ y) % 16, 60, 255);
        a.tile[k] = Region(a.texture, 32.0f * k, 128, 32, 32);
    }
    // Button: 200 x 200 rounded, opaque inside.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            Put(t, x, 256 + y, 250, 180 - y / 2, 40 + x / 2, RoundedAlpha(x, y, 200, 200, 36));
    a.button = Region(a.texture, 0, 256, 200, 200);
    // Panels: 120 x 120 each, stretched over most of the screen.
    const int middleAlpha[3] = {0, 255, 110};
    const int px[3] = {256, 384, 256}, py[3] = {256, 256, 384};
    for (int k = 0; k < 3; ++k) {
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) {
                const bool rim = x < 12 || y < 12 || x >= 108 || y >= 108;
                const int alpha = std::min(RoundedAlpha(x, y, 120, 120, 16), rim ? 255 : middleAlpha[k]);
                Put(t, px[k] + x, py[k] + y, 30 + 40 * k, 40 + y / 2, 90 + x / 2, alpha);
            }
        a.panel[k] = Region(a.texture, static_cast<float>(px[k]), static_cast<float>(py[k]), 120, 120);
    }
    return a;
}

void EmitTileMap(DrawList& list, const Atlas& a) {
    // 27 x 27 pixel cells from 32 x 32 tiles: the camera scales the board to fit 1080 pixels.
    const float cell = 27, scale = cell / 32.0f, boardY = 720;
    for (int row = 0; row < 40; ++row)
        for (int col = 0; col < 40; ++col) {
            const Vec2 centre{col * cell + cell / 2, boardY + row * cell + cell / 2};
            list.AddSprite(Affine2D::TRS(centre, 0, {scale, scale}), a.tile[(row * 7 + col * 3) % 4],
                           Color::White());
        }
}

void EmitSkeletons(DrawList& list, const Atlas& a) {
    for (int s = 0; s < 8; ++s) {
        const Vec2 root{160.0f + 250.0f * (s % 4), 900.0f + 600.0f * (s / 4)};
        for (int p = 0; p < 25; ++p) {
            const float angle = 17.0f * p + 40.0f * s;
            const Vec2 offset{40.0f * std::cos(p * 0.7f), 18.0f * p - 200};
            const Color tint = p % 6 == 0 ? Color{1, 0.85f, 0.85f, 1} : Color::White();
            list.AddSprite(Affine2D::TRS(root + offset, angle, {1, 1}), a.part[p % 4], tint);
        }
    }
}

void EmitUi(DrawList& list, const Atlas& a, PanelKind panels) {
    for (int i = 0; i < 10; ++i) {
        const float inset = 8.0f * i;
        list.AddImage(Rect{inset, inset * 2, kWidth - 2 * inset, kHeight - 4 * inset}, &a.panel[panels],
                      Color::White());
    }
    for (int i = 0; i < 290; ++i) {
        const int layer = i / 60, slot = i % 60;
        const float x = 16.0f + 212.0f * (slot % 5) + 9.0f * layer;
        const float y = 20.0f + 208.0f * (slot / 5) + 13.0f * layer;
        list.AddImage(Rect{x, y, 200, 200}, &a.button, i % 9 == 0 ? Color{0.8f, 0.8f, 1, 1} : Color::White());
    }
}

struct Scene {
    Atlas atlas = MakeAtlas();
    DrawList world, ui;
    void Build(PanelKind panels) {
        world.Clear();
        ui.Clear();
        EmitTileMap(world, atlas);
        EmitSkeletons(world, atlas);
        EmitUi(ui, atlas, panels);
    }
};

// Building the draw lists is part of every frame, so it is inside the timing.
void BM_RenderFrame(benchmark::State& state) {
    const auto panels = static_cast<PanelKind>(state.range(0));
    SoftwareRenderer renderer(
        {.threads = static_cast<int>(state.range(1)), .skipInvisible = state.range(2) != 0});
    Scene scene;
    for (auto _ : state) {
        scene.Build(panels);
        renderer.BeginFrame(kWidth, kHeight, {0.1f, 0.1f, 0.15f, 1});
        renderer.Submit(scene.world);
        renderer.Submit(scene.ui);
        renderer.EndFrame();
    }
}

void FrameCases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"panels", "threads", "skip"});
    for (int panels : {kFrame, kSolid, kGlass})
        for (int threads : {1, 2, 4, 8}) b->Args({panels, threads, 1});
    b->Args({kFrame, 1, 0})->Args({kFrame, 8, 0});
}
BENCHMARK(BM_RenderFrame)->Apply(FrameCases)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildDrawLists(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.Build(kFrame);
        benchmark::DoNotOptimize(scene.ui.vertices().data());
    }
}
BENCHMARK(BM_BuildDrawLists)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
