/*
 * Gathers the primitives of a frame and rasterizes them when the frame ends. Beginning a frame
 * fixes its size and clear colour, each submission appends primitives, and ending it sorts them
 * into bands, picks the bands to draw and shares these out among the workers. For each piece of a
 * band, a planner yields the spans to clear and the windows to draw, which go to the rectangle or
 * triangle rasterizer. Everything lives in one State, whose flags decide whether the kept pixels
 * may be partly redrawn.
 */
#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <thread>

#include "engine/render/software/BandPlanner.h"
#include "engine/render/software/BandWorkers.h"
#include "engine/render/software/PartialAreas.h"
#include "engine/render/software/PixelMath.h"
#include "engine/render/software/PrimitiveBuilder.h"
#include "engine/render/software/RasterPrimitive.h"
#include "engine/render/software/RectRasterizer.h"
#include "engine/render/software/ResampledRects.h"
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
    // hardware_concurrency() may return 0 when the count is unknown; the clamp turns that into one
    // thread.
    const unsigned hw = std::thread::hardware_concurrency();
    return std::clamp(static_cast<int>(hw), 1, 8);
}

Pixel PremultipliedClear(Color c) {
    // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 127.5, then 128. Clamping first
    // keeps the result within 0 to 255.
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
    raster::ResampledRects resampled;
    raster::PrimitiveSet primitives;
    std::vector<std::vector<uint32_t>> bins;  // primitive indices per band, in draw order

    int width = 0;  // units
    int height = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    int requestedPixelWidth = 0;  // 0: as many pixels as units
    int requestedPixelHeight = 0;
    bool inFrame = false;
    bool partial = false;    // the frame begun draws `areas` only
    bool keptWhole = false;  // the pixels hold a whole frame of this size
    // Counts begun frames, partial ones included; the age limit for texture copies is measured
    // against it.
    uint64_t frame = 0;
    Pixel clear = 0;
    std::vector<Pixel> pixels;       // premultiplied, top row first
    std::vector<PixelBounds> areas;  // a partial frame's pixels, disjoint
    std::vector<int> activeBands;    // the bands the frame draws into
    std::vector<PixelArea> changed;

    // Rounds up so that a short last band counts: with 16-row bands, 100 rows give 7 bands, the
    // last of 4 rows.
    int bandCount() const { return (pixelHeight + kBandRows - 1) >> kBandShift; }
    void PixelSizeFor(int w, int h, int& pw, int& ph) const;
    void StartFrame(int w, int h, Color clearColor);
    void BinPrimitives();
    void ListActiveBands();
    void DrawBand(int band);
    void DrawArea(const std::vector<uint32_t>& bin, const PixelBounds& area);
    void DrawWindow(const raster::DrawWindow& w, int y0, int y1);
};

// Both requested sizes must be above zero for scaling; if either is 0, both axes fall back to one
// pixel per unit.
void SoftwareRenderer::State::PixelSizeFor(int w, int h, int& pw, int& ph) const {
    const bool scaled = requestedPixelWidth > 0 && requestedPixelHeight > 0;
    pw = scaled ? requestedPixelWidth : w;
    ph = scaled ? requestedPixelHeight : h;
}

void SoftwareRenderer::State::StartFrame(int w, int h, Color clearColor) {
    width = w;
    height = h;
    clear = PremultipliedClear(clearColor);
    primitives.Clear();
    inFrame = true;
    ++frame;
}

// Lists each primitive in every band its rows touch. Indices are added in rising order, so each
// bin keeps the draw order. The band index is not checked, so bounds must already lie inside the
// pixel buffer.
void SoftwareRenderer::State::BinPrimitives() {
    bins.resize(static_cast<size_t>(bandCount()));
    for (auto& bin : bins) bin.clear();
    const auto& prims = primitives.primitives;
    for (uint32_t i = 0; i < prims.size(); ++i) {
        const PixelBounds& b = prims[i].bounds;
        // y1 is exclusive, hence the -1: with 16-row bands, rows 10 to 32 (y1 = 33) reach bands 0
        // to 2, while y1 = 32 stops at band 1.
        const int last = (b.y1 - 1) >> kBandShift;
        for (int band = b.y0 >> kBandShift; band <= last; ++band) bins[band].push_back(i);
    }
}

void SoftwareRenderer::State::ListActiveBands() {
    activeBands.clear();
    if (!partial) {
        for (int band = 0; band < bandCount(); ++band) activeBands.push_back(band);
        return;
    }
    // Flags make a band that several areas touch appear once. Listed twice, it could be drawn by
    // two workers at the same time.
    std::vector<bool> touched(static_cast<size_t>(bandCount()), false);
    for (const PixelBounds& a : areas)
        for (int band = a.y0 >> kBandShift; band <= (a.y1 - 1) >> kBandShift; ++band) touched[band] = true;
    for (int band = 0; band < bandCount(); ++band)
        if (touched[band]) activeBands.push_back(band);
}

void SoftwareRenderer::State::DrawWindow(const raster::DrawWindow& w, int y0, int y1) {
    const raster::Primitive& prim = primitives.primitives[w.primitive];
    // The window brings its own columns; its rows are the area's rows cut down to those the
    // primitive covers.
    const PixelBounds window{w.x0, std::max(y0, prim.bounds.y0), w.x1, std::min(y1, prim.bounds.y1)};
    if (prim.kind == raster::PrimitiveKind::Rect)
        raster::DrawRectPrimitive(prim, pixels.data(), pixelWidth, window);
    else
        raster::DrawTrianglePrimitive(prim, primitives.triangles[prim.triangleIndex], pixels.data(),
                                      pixelWidth, window);
}

void SoftwareRenderer::State::DrawArea(const std::vector<uint32_t>& bin, const PixelBounds& area) {
    // Bands are drawn on several threads, so each thread keeps its own scratch objects, reused
    // from one call to the next without locking.
    thread_local raster::BandPlanner planner;
    thread_local std::vector<raster::DrawWindow> windows;
    thread_local std::vector<raster::IntervalSet::Interval> uncovered;
    planner.Plan(primitives, bin, area, options.skipInvisible, windows, uncovered);
    // The clear colour goes down before any window is drawn, because the windows are painted over
    // it. Only the spans the planner reports are filled, each over all rows of the area.
    for (const auto& [x0, x1] : uncovered)
        for (int y = area.y0; y < area.y1; ++y) {
            Pixel* row = pixels.data() + static_cast<size_t>(y) * pixelWidth;
            std::fill(row + x0, row + x1, clear);
        }
    for (const raster::DrawWindow& w : windows) DrawWindow(w, area.y0, area.y1);
}

void SoftwareRenderer::State::DrawBand(int band) {
    const PixelBounds rows{0, band << kBandShift, pixelWidth,
                           std::min(pixelHeight, (band + 1) << kBandShift)};
    const std::vector<uint32_t>& bin = bins[band];
    if (!partial) {
        DrawArea(bin, rows);
        return;
    }
    // A partial frame replans each area's share of the band on its own, so pixels outside the
    // areas keep the last frame's values.
    for (const PixelBounds& a : areas) {
        const PixelBounds part = a.Intersect(rows);
        if (!part.empty()) DrawArea(bin, part);
    }
}

SoftwareRenderer::SoftwareRenderer(SoftwareRendererOptions options)
    : state_(std::make_unique<State>(options)) {}

SoftwareRenderer::~SoftwareRenderer() = default;

void SoftwareRenderer::SetPixelSize(int pixelWidth, int pixelHeight) {
    // Negative sizes become 0, which means unscaled. The new size takes effect at the next
    // BeginFrame; until then BeginPartialFrame refuses if it differs from the buffer's.
    state_->requestedPixelWidth = std::max(0, pixelWidth);
    state_->requestedPixelHeight = std::max(0, pixelHeight);
}

void SoftwareRenderer::BeginFrame(int width, int height, Color clear) {
    State& s = *state_;
    s.StartFrame(std::max(0, width), std::max(0, height), clear);
    s.PixelSizeFor(s.width, s.height, s.pixelWidth, s.pixelHeight);
    // An empty frame gets no pixels even when a pixel size was requested, so the later steps can
    // test the pixel size alone.
    if (s.width == 0 || s.height == 0) s.pixelWidth = s.pixelHeight = 0;
    // Resizing does not wipe old pixels; EndFrame repaints the whole buffer.
    s.pixels.resize(static_cast<size_t>(s.pixelWidth) * s.pixelHeight);
    s.partial = false;
    // Stays false until EndFrame has drawn, so a partial frame can never build on a buffer that
    // was only begun.
    s.keptWhole = false;
    s.areas.clear();
    // At half the size or less, half-size copies of the textures are sampled: like a mipmap level.
    const bool half =
        s.width > 0 && s.height > 0 && s.pixelWidth * 2 <= s.width && s.pixelHeight * 2 <= s.height;
    s.textures.SetHalfResolution(half);
}

bool SoftwareRenderer::BeginPartialFrame(int width, int height, Color clear, const std::vector<Rect>& areas) {
    State& s = *state_;
    int pw = 0, ph = 0;
    s.PixelSizeFor(width, height, pw, ph);
    // All tests come before StartFrame, so a refusal leaves the state as it was and the caller can
    // go on to BeginFrame.
    if (!s.keptWhole || s.inFrame || width != s.width || height != s.height || pw != s.pixelWidth ||
        ph != s.pixelHeight)
        return false;
    s.StartFrame(width, height, clear);
    s.partial = true;
    // No division by zero here: keptWhole is set only for a frame with pixels, and the size has
    // just been matched to that frame's.
    const double sx = static_cast<double>(pw) / width, sy = static_cast<double>(ph) / height;
    std::vector<PixelBounds> pixelAreas;
    for (const Rect& area : areas) {
        const PixelBounds p = raster::AreaPixels(area, height, sx, sy, {0, 0, pw, ph});
        if (!p.empty()) pixelAreas.push_back(p);
    }
    s.areas = raster::DisjointAreas(pixelAreas);
    return true;
}

void SoftwareRenderer::Submit(const DrawList& list) {
    State& s = *state_;
    // Ignored outside a frame, and when there is nothing to paint, such as a partial frame whose
    // areas all came out empty.
    if (!s.inFrame || s.pixelWidth == 0 || s.pixelHeight == 0 || (s.partial && s.areas.empty())) return;
    raster::PrimitiveBuilder(s.textures, s.width, s.height, s.pixelWidth, s.pixelHeight, s.frame,
                             &s.resampled)
        .Append(list, s.primitives);
}

void SoftwareRenderer::EndFrame() {
    State& s = *state_;
    if (!s.inFrame) return;
    s.inFrame = false;
    // Cleared before the size test, so a frame without pixels reports no changed areas.
    s.changed.clear();
    if (s.pixelWidth > 0 && s.pixelHeight > 0) {
        s.BinPrimitives();
        s.ListActiveBands();
        // Each task writes only its own band's rows, so the order in which workers finish does not
        // matter. Run must not return before all bands are done, since the primitives are cleared
        // below.
        s.workers.Run(static_cast<int>(s.activeBands.size()), [&s](int i) { s.DrawBand(s.activeBands[i]); });
        if (s.partial)
            for (const PixelBounds& a : s.areas) s.changed.push_back({a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0});
        else
            s.changed.push_back({0, 0, s.pixelWidth, s.pixelHeight});
        // Holds after a partial frame too: redrawing areas of a whole frame leaves a whole frame,
        // so partial frames can follow one another.
        s.keptWhole = true;
    }
    s.primitives.Clear();
    s.resampled.EndFrame(s.frame);
    s.textures.Evict(s.frame, kTextureMaxAgeFrames);
}

bool SoftwareRenderer::ReadPixels(std::vector<uint8_t>& rgba) const {
    const State& s = *state_;
    if (s.pixelWidth == s.width && s.pixelHeight == s.height) {
        rgba.resize(s.pixels.size() * 4);
        uint8_t* out = rgba.data();
        for (Pixel p : s.pixels) {
            raster::Unpremultiply(p, out);
            out += 4;
        }
        return !s.pixels.empty();
    }
    rgba.resize(static_cast<size_t>(s.width) * s.height * 4);
    uint8_t* out = rgba.data();
    for (int y = 0; y < s.height; ++y) {
        // Samples the pixel under the centre of each output row. With 2 pixel rows for 4 units, y
        // = 1 gives 0.75, so row 0, and y = 2 gives 1.25, so row 1.
        const int py = std::min(s.pixelHeight - 1, static_cast<int>((y + 0.5) * s.pixelHeight / s.height));
        const Pixel* row = s.pixels.data() + static_cast<size_t>(py) * s.pixelWidth;
        for (int x = 0; x < s.width; ++x, out += 4)
            raster::Unpremultiply(
                row[std::min(s.pixelWidth - 1, static_cast<int>((x + 0.5) * s.pixelWidth / s.width))], out);
    }
    return !rgba.empty();
}

int SoftwareRenderer::frameWidth() const {
    return state_->width;
}
int SoftwareRenderer::frameHeight() const {
    return state_->height;
}
const std::vector<PixelArea>& SoftwareRenderer::changedAreas() const {
    return state_->changed;
}
// The pointer is good only until the next BeginFrame, which may reallocate the buffer.
const uint32_t* SoftwareRenderer::pixels() const {
    return state_->pixels.data();
}
int SoftwareRenderer::pixelWidth() const {
    return state_->pixelWidth;
}
int SoftwareRenderer::pixelHeight() const {
    return state_->pixelHeight;
}
void SoftwareRenderer::SetPixelReloader(TexturePixelReloader reloader) {
    state_->textures.SetPixelReloader(std::move(reloader));
}
int SoftwareRenderer::threads() const {
    return state_->workers.threads();
}

}  // namespace engine
