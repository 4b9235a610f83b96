#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <thread>

#include "engine/render/software/BandPlanner.h"
#include "engine/render/software/BandWorkers.h"
#include "engine/render/software/PixelMath.h"
#include "engine/render/software/PrimitiveBuilder.h"
#include "engine/render/software/RasterPrimitive.h"
#include "engine/render/software/RectRasterizer.h"
#include "engine/render/software/TextureStore.h"
#include "engine/render/software/TriangleRasterizer.h"

namespace engine {
namespace {

using raster::kBandRows;
using raster::kBandShift;
using raster::Pixel;
using raster::PixelBounds;

// Texture copies unused for this many frames are dropped (about ten seconds at 60 fps).
constexpr uint64_t kTextureMaxAgeFrames = 600;

int DefaultThreads() {
    const unsigned hw = std::thread::hardware_concurrency();
    return std::clamp(static_cast<int>(hw), 1, 8);
}

Pixel PremultipliedClear(Color c) {
    auto byte = [](float v) { return static_cast<uint32_t>(Clamp01(v) * 255.0f + 0.5f); };
    return raster::Premultiply(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

}  // namespace

struct SoftwareRenderer::State {
    explicit State(const SoftwareRendererOptions& o)
        : options(o), workers(o.threads > 0 ? o.threads : DefaultThreads()) {}

    SoftwareRendererOptions options;
    raster::BandWorkers workers;
    raster::TextureStore textures;
    raster::PrimitiveSet primitives;
    std::vector<std::vector<uint32_t>> bins;  // primitive indices per band, in draw order

    int width = 0;
    int height = 0;
    bool inFrame = false;
    uint64_t frame = 0;
    Pixel clear = 0;
    std::vector<Pixel> pixels;  // premultiplied, top row first

    int bandCount() const { return (height + kBandRows - 1) >> kBandShift; }
    void BinPrimitives();
    void DrawBand(int band);
    void DrawWindow(const raster::DrawWindow& w, int y0, int y1);
};

void SoftwareRenderer::State::BinPrimitives() {
    bins.resize(static_cast<size_t>(bandCount()));
    for (auto& bin : bins) bin.clear();
    const auto& prims = primitives.primitives;
    for (uint32_t i = 0; i < prims.size(); ++i) {
        const PixelBounds& b = prims[i].bounds;
        const int last = (b.y1 - 1) >> kBandShift;
        for (int band = b.y0 >> kBandShift; band <= last; ++band) bins[band].push_back(i);
    }
}

void SoftwareRenderer::State::DrawWindow(const raster::DrawWindow& w, int y0, int y1) {
    const raster::Primitive& prim = primitives.primitives[w.primitive];
    const PixelBounds window{w.x0, std::max(y0, prim.bounds.y0), w.x1, std::min(y1, prim.bounds.y1)};
    if (prim.kind == raster::PrimitiveKind::Rect)
        raster::DrawRectPrimitive(prim, pixels.data(), width, window);
    else
        raster::DrawTrianglePrimitive(prim, primitives.triangles[prim.triangleIndex], pixels.data(), width,
                                      window);
}

void SoftwareRenderer::State::DrawBand(int band) {
    thread_local raster::BandPlanner planner;
    thread_local std::vector<raster::DrawWindow> windows;
    thread_local std::vector<raster::IntervalSet::Interval> uncovered;
    const int y0 = band << kBandShift;
    const int y1 = std::min(height, y0 + kBandRows);
    planner.Plan(primitives, bins[band], y0, y1, width, options.skipInvisible, windows, uncovered);
    for (const auto& [x0, x1] : uncovered)
        for (int y = y0; y < y1; ++y) {
            Pixel* row = pixels.data() + static_cast<size_t>(y) * width;
            std::fill(row + x0, row + x1, clear);
        }
    for (const raster::DrawWindow& w : windows) DrawWindow(w, y0, y1);
}

SoftwareRenderer::SoftwareRenderer(SoftwareRendererOptions options)
    : state_(std::make_unique<State>(options)) {}

SoftwareRenderer::~SoftwareRenderer() = default;

void SoftwareRenderer::BeginFrame(int width, int height, Color clear) {
    State& s = *state_;
    s.width = std::max(0, width);
    s.height = std::max(0, height);
    s.clear = PremultipliedClear(clear);
    s.pixels.resize(static_cast<size_t>(s.width) * s.height);
    s.primitives.Clear();
    s.inFrame = true;
    ++s.frame;
}

void SoftwareRenderer::Submit(const DrawList& list) {
    State& s = *state_;
    if (!s.inFrame || s.width == 0 || s.height == 0) return;
    raster::PrimitiveBuilder(s.textures, s.width, s.height, s.frame).Append(list, s.primitives);
}

void SoftwareRenderer::EndFrame() {
    State& s = *state_;
    if (!s.inFrame) return;
    s.inFrame = false;
    if (s.width > 0 && s.height > 0) {
        s.BinPrimitives();
        s.workers.Run(s.bandCount(), [&s](int band) { s.DrawBand(band); });
    }
    s.primitives.Clear();
    s.textures.Evict(s.frame, kTextureMaxAgeFrames);
}

bool SoftwareRenderer::ReadPixels(std::vector<uint8_t>& rgba) const {
    const State& s = *state_;
    rgba.resize(s.pixels.size() * 4);
    uint8_t* out = rgba.data();
    for (Pixel p : s.pixels) {
        raster::Unpremultiply(p, out);
        out += 4;
    }
    return !s.pixels.empty();
}

int SoftwareRenderer::frameWidth() const {
    return state_->width;
}
int SoftwareRenderer::frameHeight() const {
    return state_->height;
}
int SoftwareRenderer::threads() const {
    return state_->workers.threads();
}

}  // namespace engine
