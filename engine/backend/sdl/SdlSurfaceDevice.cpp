/*
 * Shows frames without an SDL_Renderer: a software renderer draws into its own buffer, and Present
 * copies that into the window's surface. Each Begin call first fits the frame to the window, and
 * the renderer then works at the fitted pixel size, so the copy needs no scaling. Present
 * remembers the surface and viewport it last painted; while they stay the same it copies only the
 * areas the renderer reports as changed.
 */
#include "engine/backend/sdl/SdlSurfaceDevice.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// The renderer's pixels hold r in the low byte (RGBA in memory); the usual window surface is
// XRGB8888, so the common case only swaps r and b.
inline uint32_t RgbaToXrgb(uint32_t p) {
    // Pixel 0xFF332211, with r = 0x11 and b = 0x33, becomes 0xFF112233. Alpha is forced to opaque.
    return 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

}  // namespace

SdlSurfaceDevice::SdlSurfaceDevice(SDL_Window* window, SoftwareRendererOptions options)
    : window_(window), renderer_(options) {}

bool SdlSurfaceDevice::FitToWindow(int width, int height) {
    int outW = 0, outH = 0;
    SDL_GetWindowSizeInPixels(window_, &outW, &outH);
    const FrameViewport fitted = FitFrame(width, height, outW, outH);
    const bool moved = !(fitted == viewport_);
    viewport_ = fitted;
    // Kept at 1 or more, because a window without area can produce an empty viewport.
    renderer_.SetPixelSize(std::max(1, viewport_.width), std::max(1, viewport_.height));
    return moved;
}

void SdlSurfaceDevice::BeginFrame(int width, int height, Color clear) {
    FitToWindow(width, height);
    renderer_.BeginFrame(width, height, clear);
}

bool SdlSurfaceDevice::BeginPartialFrame(int width, int height, Color clear, const std::vector<Rect>& areas) {
    // A moved or resized viewport means the pixels drawn earlier no longer fit, so the caller has
    // to begin a whole frame.
    if (FitToWindow(width, height)) return false;
    return renderer_.BeginPartialFrame(width, height, clear, areas);
}

void SdlSurfaceDevice::Submit(const DrawList& list) {
    renderer_.Submit(list);
}

void SdlSurfaceDevice::EndFrame() {
    renderer_.EndFrame();
}

void SdlSurfaceDevice::CopyArea(SDL_Surface* surface, const PixelArea& area) const {
    const int pixelWidth = renderer_.pixelWidth();
    // The area is in renderer pixels; the viewport offset is added only on the surface side.
    // Surface rows advance by pitch, which is in bytes and may include padding.
    const uint32_t* src = renderer_.pixels() + static_cast<size_t>(area.y) * pixelWidth + area.x;
    auto* dst = static_cast<uint8_t*>(surface->pixels) +
                static_cast<size_t>(viewport_.y + area.y) * surface->pitch +
                static_cast<size_t>(viewport_.x + area.x) * surface->format->BytesPerPixel;
    const Uint32 format = surface->format->format;
    // Both layouts keep r, g and b in the same bits, and the opaque top byte suits either one.
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        for (int y = 0; y < area.h; ++y) {
            auto* out = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * surface->pitch);
            const uint32_t* in = src + static_cast<size_t>(y) * pixelWidth;
            for (int x = 0; x < area.w; ++x) out[x] = RgbaToXrgb(in[x]);
        }
        return;
    }
    // Other surface formats take SDL's slower general conversion.
    SDL_ConvertPixels(area.w, area.h, SDL_PIXELFORMAT_RGBA32, src, pixelWidth * 4, format, dst,
                      surface->pitch);
}

void SdlSurfaceDevice::PaintBars(SDL_Surface* surface, const FrameViewport& v, std::vector<SDL_Rect>& shown) {
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    // Top and bottom bars span the full width, while the side bars cover only the frame's rows, so
    // none overlap. Empty ones are skipped below.
    const SDL_Rect bars[] = {
        {0, 0, surface->w, v.y},
        {0, v.y + v.height, surface->w, surface->h - v.y - v.height},
        {0, v.y, v.x, v.height},
        {v.x + v.width, v.y, surface->w - v.x - v.width, v.height},
    };
    for (const SDL_Rect& bar : bars) {
        if (bar.w <= 0 || bar.h <= 0) continue;
        SDL_FillRect(surface, &bar, black);
        shown.push_back(bar);
    }
}

bool SdlSurfaceDevice::Present() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || !renderer_.pixels()) return false;
    const int pixelWidth = renderer_.pixelWidth(), pixelHeight = renderer_.pixelHeight();
    // The frame no longer fits this surface (resized since it was drawn): the next frame will.
    if (viewport_.x + pixelWidth > surface->w || viewport_.y + pixelHeight > surface->h) return false;

    // If the surface, its size or the viewport differs from last time, the old contents cannot be
    // relied on, so bars and frame are all painted again.
    const bool fresh = surface != shownOn_ || surface->w != shownWidth_ || surface->h != shownHeight_ ||
                       !(viewport_ == shownViewport_);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    shown_.clear();
    const PixelArea whole{0, 0, pixelWidth, pixelHeight};
    if (fresh) {
        PaintBars(surface, viewport_, shown_);
        CopyArea(surface, whole);
        shown_.push_back({viewport_.x, viewport_.y, pixelWidth, pixelHeight});
    } else {
        for (const PixelArea& a : renderer_.changedAreas()) {
            CopyArea(surface, a);
            shown_.push_back({viewport_.x + a.x, viewport_.y + a.y, a.w, a.h});
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    // Recorded once the pixels are written, so the next call can limit itself to changed areas.
    shownOn_ = surface;
    shownWidth_ = surface->w;
    shownHeight_ = surface->h;
    shownViewport_ = viewport_;
    // Nothing changed, so the window already shows this frame and that counts as success.
    if (shown_.empty()) return true;
    return SDL_UpdateWindowSurfaceRects(window_, shown_.data(), static_cast<int>(shown_.size())) == 0;
}

}  // namespace engine
