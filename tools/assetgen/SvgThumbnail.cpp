/*
 * Picks a window of the picture, scales and shifts the whole document so that window fills a
 * square surface, and lets a rounded clip cut away the rest. A light rim is stroked over the art
 * last, then the surface goes to the shared PNG writer. Window and placement use the same picture
 * size, so both are worked out before anything is drawn.
 */
#include "SvgThumbnail.h"

#include <librsvg/rsvg.h>

#include <algorithm>

#include "CairoPng.h"

namespace assetgen {
namespace {

struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using SvgHandle = std::unique_ptr<RsvgHandle, HandleDeleter>;

std::string TakeMessage(GError* e) {
    std::string m = e ? e->message : "unknown error";
    if (e) g_error_free(e);
    return m;
}

// Unlike a raster size, the result stays fractional, because it only feeds the scaling; false
// means no usable positive size was found.
bool PictureSize(RsvgHandle* handle, double& w, double& h) {
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) return w > 0 && h > 0;
    gboolean hasW = FALSE, hasH = FALSE, hasBox = FALSE;
    RsvgLength lw, lh;
    RsvgRectangle box;
    rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &lw, &hasH, &lh, &hasBox, &box);
    w = box.width;
    h = box.height;
    return hasBox && w > 0 && h > 0;
}

// The "thumb" element's box in the picture's pixels, or the centred square.
RsvgRectangle ThumbWindow(RsvgHandle* handle, double w, double h) {
    const RsvgRectangle viewport{0, 0, w, h};
    RsvgRectangle ink, logical;
    // No error pointer is passed: a missing, unmeasurable or empty element simply falls through to
    // the centred square.
    if (rsvg_handle_has_sub(handle, "#thumb") &&
        rsvg_handle_get_geometry_for_layer(handle, "#thumb", &viewport, &ink, &logical, nullptr) &&
        logical.width > 0 && logical.height > 0)
        return logical;
    // A 1920 by 1080 picture gives a side of 1080 and a window starting at x 420, y 0.
    const double side = std::min(w, h);
    return {(w - side) / 2, (h - side) / 2, side, side};
}

}  // namespace

bool RenderSvgThumbnail(const std::filesystem::path& svg, const std::filesystem::path& png,
                        const ThumbnailStyle& style, std::string* error) {
    auto fail = [error](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    GError* gerror = nullptr;
    SvgHandle handle(rsvg_handle_new_from_file(svg.c_str(), &gerror));
    if (!handle) return fail("cannot read " + svg.string() + ": " + TakeMessage(gerror));
    rsvg_handle_set_dpi(handle.get(), 96.0);
    double w = 0, h = 0;
    if (!PictureSize(handle.get(), w, h))
        return fail(svg.string() + " has no size: give the <svg> element width and height, or a viewBox");

    const RsvgRectangle window = ThumbWindow(handle.get(), w, h);
    const double side = style.size;
    // The window is stretched to the square; an oblong window would distort, so it is fitted by its
    // shorter side and centred.
    const double scale = side / std::min(window.width, window.height);
    const double cx = window.x + window.width / 2, cy = window.y + window.height / 2;
    // Places the whole picture, not just the window, with the window's centre on the square's
    // centre. For that 1920 by 1080 picture at size 256 the scale is about 0.237, so it is drawn
    // about 455 wide from x -99.6, and the overhang falls outside the surface.
    const RsvgRectangle placed{side / 2 - cx * scale, side / 2 - cy * scale, w * scale, h * scale};

    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, style.size, style.size));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return fail("cannot allocate the image");
    {
        CairoContext cr(cairo_create(surface.get()));
        const double radius = style.cornerRadius * side;
        RoundedRectPath(cr.get(), 0, 0, side, side, radius);
        // The clip has to be set before rendering; pixels outside the rounded path stay
        // transparent, as the new surface starts out.
        cairo_clip(cr.get());
        if (!rsvg_handle_render_document(handle.get(), cr.get(), &placed, &gerror))
            return fail("cannot render " + svg.string() + ": " + TakeMessage(gerror));
        const double rim = style.rimWidth * side;
        // A stroke straddles its path, so the path is inset by half the rim to keep the full width
        // inside the clip. At size 256 the rim is 6.4, the inset 3.2, and the radius shrinks from
        // 46.08 to 42.88 to stay concentric.
        RoundedRectPath(cr.get(), rim / 2, rim / 2, side - rim, side - rim, radius - rim / 2);
        cairo_set_source_rgba(cr.get(), 1, 1, 1, 0.45);
        cairo_set_line_width(cr.get(), rim);
        cairo_stroke(cr.get());
    }
    return WritePngAtomically(surface.get(), png, error);
}

}  // namespace assetgen
