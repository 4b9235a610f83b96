/*
 * Loads an SVG, settles its pixel size, draws it on a cairo surface of that size and moves the
 * finished PNG into place. Each step returns early through one lambda that fills the caller's
 * message, and the deleters release the library objects on every such path. The size has to be
 * known before the surface is made, since it also sets the viewport the picture is drawn into.
 */
#include "SvgRasterizer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <memory>
#include <system_error>

namespace assetgen {
namespace {

struct GObjectDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Takes ownership of the error and frees it, so the pointer must not be used afterwards; null
// gives a fallback text.
std::string TakeMessage(GError* e) {
    std::string m = e ? e->message : "unknown error";
    if (e) g_error_free(e);
    return m;
}

// The SVG's size in pixels at 96 dpi: width / height if given, else the viewBox.
bool IntrinsicPixels(RsvgHandle* handle, RasterSize& size) {
    double w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        gboolean hasW = FALSE, hasH = FALSE, hasBox = FALSE;
        RsvgLength lw, lh;
        RsvgRectangle box;
        rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &lw, &hasH, &lh, &hasBox, &box);
        if (!hasBox) return false;
        // The viewBox has no unit, so one of its units counts as one pixel.
        w = box.width;
        h = box.height;
    }
    // Rounding up keeps a partly covered last pixel, while the small subtraction absorbs
    // floating-point noise: 100.2 becomes 101, but 100.0000001 stays 100.
    size.width = static_cast<int>(std::ceil(w - 1e-6));
    size.height = static_cast<int>(std::ceil(h - 1e-6));
    return size.width > 0 && size.height > 0;
}

}  // namespace

bool RenderSvgToPng(const std::filesystem::path& svg, const std::filesystem::path& png, std::string* error,
                    RasterSize* sizeOut) {
    auto fail = [error](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    GError* gerror = nullptr;
    std::unique_ptr<RsvgHandle, GObjectDeleter> handle(rsvg_handle_new_from_file(svg.c_str(), &gerror));
    if (!handle) return fail("cannot read " + svg.string() + ": " + TakeMessage(gerror));
    // Must precede the size query, because lengths in physical units depend on it: 1in becomes 96
    // pixels.
    rsvg_handle_set_dpi(handle.get(), 96.0);

    RasterSize size;
    if (!IntrinsicPixels(handle.get(), size))
        return fail(svg.string() + " has no size: give the <svg> element width and height, or a viewBox");

    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height));
    // Cairo reports a failed allocation through the status of the surface it returns, not through
    // a null pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return fail("cannot allocate the image");
    {
        // The inner scope destroys the context before the surface is flushed and written.
        std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
        const RsvgRectangle viewport{0, 0, static_cast<double>(size.width), static_cast<double>(size.height)};
        if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &gerror))
            return fail("cannot render " + svg.string() + ": " + TakeMessage(gerror));
    }
    cairo_surface_flush(surface.get());

    std::error_code ec;
    std::filesystem::create_directories(png.parent_path(), ec);
    if (ec) return fail("cannot create " + png.parent_path().string() + ": " + ec.message());
    // Staying in the target's folder keeps the rename within one directory, where it replaces an
    // older image in one step.
    const std::filesystem::path partial = png.string() + ".partial";
    if (cairo_surface_write_to_png(surface.get(), partial.c_str()) != CAIRO_STATUS_SUCCESS)
        return fail("cannot write " + partial.string());
    std::filesystem::rename(partial, png, ec);
    if (ec) return fail("cannot move the image to " + png.string() + ": " + ec.message());
    if (sizeOut) *sizeOut = size;
    return true;
}

}  // namespace assetgen
