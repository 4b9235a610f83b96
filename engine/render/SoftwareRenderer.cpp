#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <thread>

#include "engine/render/software/BandWorkers.h"
#include "engine/render/software/CoverageGrid.h"
#include "engine/render/software/PixelMath.h"
#include "engine/render/software/PrimitiveBuilder.h"
#include "engine/render/software/RasterPrimitive.h"
#include "engine/render/software/RectRasterizer.h"
#include "engine/render/software/TextureStore.h"
#include "engine/render/software/TriangleRasterizer.h"

namespace engine {
namespace {

using raster::CoverageGrid;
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
    CoverageGrid coverage;
    std::vector<std::vector<uint32_t>> bins;  // primitive indices per band, in draw order

    int width = 0;
    int height = 0;
    bool inFrame = false;
    uint64_t frame = 0;
    Pixel clear = 0;
    std::vector<Pixel> pixels;  // premultiplied, top row first

    void BinPrimitives();
    void DrawBand(int band);
    void ClearUncoveredTiles(int band, int y0, int y1);
    void DrawPrimitive(uint32_t index, const PixelBounds& window);
};

void SoftwareRenderer::State::BinPrimitives() {
    bins.resize(static_cast<size_t>(coverage.tilesY()));
    for (auto& bin : bins) bin.clear();
    const auto& prims = primitives.primitives;
    for (uint32_t i = 0; i < prims.size(); ++i) {
        const PixelBounds& b = prims[i].bounds;
        const int last = (b.y1 - 1) >> CoverageGrid::kTileShift;
        for (int band = b.y0 >> CoverageGrid::kTileShift; band <= last; ++band) bins[band].push_back(i);
    }
}

void SoftwareRenderer::State::ClearUncoveredTiles(int band, int y0, int y1) {
    for (int tx = 0; tx < coverage.tilesX();) {
        if (coverage.CoveredBy(tx, band) != CoverageGrid::kUncovered) {
            ++tx;
            continue;
        }
        const int first = tx;
        while (tx < coverage.tilesX() && coverage.CoveredBy(tx, band) == CoverageGrid::kUncovered) ++tx;
        const int x0 = first << CoverageGrid::kTileShift;
        const int x1 = std::min(width, tx << CoverageGrid::kTileShift);
        for (int y = y0; y < y1; ++y) {
            Pixel* row = pixels.data() + static_cast<size_t>(y) * width;
            std::fill(row + x0, row + x1, clear);
        }
    }
}

void SoftwareRenderer::State::DrawPrimitive(uint32_t index, const PixelBounds& window) {
    const raster::Primitive& prim = primitives.primitives[index];
    if (prim.kind == raster::PrimitiveKind::Rect)
        raster::DrawRectPrimitive(prim, pixels.data(), width, window);
    else
        raster::DrawTrianglePrimitive(prim, primitives.triangles[prim.triangleIndex], pixels.data(), width, window);
}

void SoftwareRenderer::State::DrawBand(int band) {
    const int y0 = band << CoverageGrid::kTileShift;
    const int y1 = std::min(height, y0 + CoverageGrid::kTileSize);
    ClearUncoveredTiles(band, y0, y1);

    for (uint32_t index : bins[band]) {
        const PixelBounds& b = primitives.primitives[index].bounds;
        const int rowStart = std::max(y0, b.y0), rowEnd = std::min(y1, b.y1);
        // Draw the runs of tiles where nothing later paints over this primitive solidly.
        const int lastTile = (b.x1 - 1) >> CoverageGrid::kTileShift;
        for (int tx = b.x0 >> CoverageGrid::kTileShift; tx <= lastTile;) {
            if (coverage.CoveredBy(tx, band) > static_cast<int32_t>(index)) {
                ++tx;
                continue;
            }
            const int first = tx;
            while (tx <= lastTile && coverage.CoveredBy(tx, band) <= static_cast<int32_t>(index)) ++tx;
            const PixelBounds window{std::max(b.x0, first << CoverageGrid::kTileShift), rowStart,
                                     std::min(b.x1, tx << CoverageGrid::kTileShift), rowEnd};
            DrawPrimitive(index, window);
        }
    }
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
        s.coverage.Build(s.primitives, s.width, s.height, s.options.occlusionCulling);
        s.BinPrimitives();
        s.workers.Run(s.coverage.tilesY(), [&s](int band) { s.DrawBand(band); });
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

int SoftwareRenderer::frameWidth() const { return state_->width; }
int SoftwareRenderer::frameHeight() const { return state_->height; }
int SoftwareRenderer::threads() const { return state_->workers.threads(); }

}  // namespace engine
