/*
 * Wraps a cairo ARGB32 surface and draws on it, compares it, and moves it to and from PNG. The
 * drawing methods each open a cairo context of their own, so no transform or operator carries over
 * to the next call, and they flush the surface at the end so that AlphaAt and MeanDifference can
 * read its memory directly. Those two depend on the ARGB32 layout, which is why ReadPng converts
 * images of another format before handing them out.
 */
#include "RasterImage.h"

#include <librsvg/rsvg.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace assetgen {
namespace {

struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// Drops the one reference that librsvg's constructor function gave to the caller.
struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};

// Takes ownership of the error: the text is copied before the error is freed, and the caller must
// not use the pointer afterwards.
std::string TakeMessage(GError* e) {
    std::string m = e ? e->message : "unknown error";
    if (e) g_error_free(e);
    return m;
}

}  // namespace

// Cairo reports failure through a surface in an error state, not through a null pointer, so the
// status has to be asked. A new image surface starts fully transparent.
RasterImage::RasterImage(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot allocate a " + std::to_string(width) + "x" + std::to_string(height) +
                                 " image");
}

// Takes over the caller's reference without adding one, so the caller must not destroy the
// surface. Status and format are expected to be checked already, as ReadPng does.
RasterImage::RasterImage(cairo_surface_t* adopted)
    : width_(cairo_image_surface_get_width(adopted)),
      height_(cairo_image_surface_get_height(adopted)),
      surface_(adopted) {}

// The document is drawn over what the image already holds; nothing is cleared first.
void RasterImage::DrawSvg(const std::string& svg, double x, double y, double w, double h,
                          const std::string& what) {
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, HandleDeleter> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error));
    if (!handle) throw std::runtime_error("cannot parse the SVG of " + what + ": " + TakeMessage(error));
    // Fixes the size of physical units in the SVG, so that 1in is 96 pixels wherever the build
    // runs.
    rsvg_handle_set_dpi(handle.get(), 96.0);
    Context cr(cairo_create(surface_.get()));
    const RsvgRectangle viewport{x, y, w, h};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error))
        throw std::runtime_error("cannot render the SVG of " + what + ": " + TakeMessage(error));
    cairo_surface_flush(surface_.get());
}

// Translating before scaling keeps (x, y) in this image's pixels: with x = 10 and scale 0.5,
// column 20 of `other` lands at 20. Transparent parts of `other` let the picture below show
// through.
void RasterImage::Paste(const RasterImage& other, double x, double y, double scale) {
    Context cr(cairo_create(surface_.get()));
    cairo_translate(cr.get(), x, y);
    cairo_scale(cr.get(), scale, scale);
    cairo_set_source_surface(cr.get(), other.surface(), 0, 0);
    // The filter belongs to the source pattern, so it can only be set once the source is in place.
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
    cairo_paint(cr.get());
    cairo_surface_flush(surface_.get());
}

void RasterImage::Fill(double r, double g, double b, double a) {
    Context cr(cairo_create(surface_.get()));
    cairo_set_source_rgba(cr.get(), r, g, b, a);
    // SOURCE replaces pixels where the default would blend, so an alpha of 0 really clears the
    // image.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    cairo_surface_flush(surface_.get());
}

// Points outside the image count as transparent, so callers may probe past the edges.
int RasterImage::AlphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Rows are found by the stride, since cairo may pad them.
    const unsigned char* row = cairo_image_surface_get_data(surface_.get()) +
                               static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_.get());
    // Cairo stores a pixel as one native 32-bit number with alpha in the top byte: 0x80402010
    // gives 128.
    uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
    return static_cast<int>(pixel >> 24);
}

// Images of different size get 255, the largest possible difference. Otherwise the sum is spread
// over all four channels: a single byte off by 40 in a 2 x 1 image gives 40 / 8 = 5.
double RasterImage::MeanDifference(const RasterImage& other) const {
    if (other.width_ != width_ || other.height_ != height_) return 255.0;
    const int stride = cairo_image_surface_get_stride(surface_.get());
    const unsigned char* a = cairo_image_surface_get_data(surface_.get());
    const unsigned char* b = cairo_image_surface_get_data(other.surface_.get());
    double sum = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_ * 4; ++x) sum += std::abs(int(a[y * stride + x]) - int(b[y * stride + x]));
    return sum / (static_cast<double>(width_) * height_ * 4);
}

// The partial file lies in the target's own directory, which keeps the rename within one file
// system. Error codes are used so that failures become messages naming the path.
void RasterImage::WritePng(const std::filesystem::path& file) const {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) throw std::runtime_error("cannot create " + file.parent_path().string() + ": " + ec.message());
    const std::filesystem::path partial = file.string() + ".partial";
    if (cairo_surface_write_to_png(surface_.get(), partial.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + partial.string());
    std::filesystem::rename(partial, file, ec);
    if (ec) throw std::runtime_error("cannot move the image to " + file.string() + ": " + ec.message());
}

std::unique_ptr<RasterImage> RasterImage::ReadPng(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    // Even a failed surface is an object that has to be released.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) {
        // Opaque PNGs load as RGB24; redraw them so every image shares one layout.
        RasterImage copy(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
        Context cr(cairo_create(copy.surface()));
        cairo_set_source_surface(cr.get(), s, 0, 0);
        cairo_paint(cr.get());
        // Gives up only this function's reference; the context still holds its own on `s` as its
        // source.
        cairo_surface_destroy(s);
        return std::make_unique<RasterImage>(std::move(copy));
    }
    // The adopting constructor is private, out of reach for std::make_unique, hence the plain new.
    return std::unique_ptr<RasterImage>(new RasterImage(s));
}

}  // namespace assetgen
