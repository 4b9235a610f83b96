#include "CairoPng.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace assetgen {

void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius) {
    const double r = std::clamp(radius, 0.0, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

bool WritePngAtomically(cairo_surface_t* surface, const std::filesystem::path& png, std::string* error) {
    auto fail = [error](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    cairo_surface_flush(surface);
    std::error_code ec;
    std::filesystem::create_directories(png.parent_path(), ec);
    if (ec) return fail("cannot create " + png.parent_path().string() + ": " + ec.message());
    const std::filesystem::path partial = png.string() + ".partial";
    if (cairo_surface_write_to_png(surface, partial.c_str()) != CAIRO_STATUS_SUCCESS)
        return fail("cannot write " + partial.string());
    std::filesystem::rename(partial, png, ec);
    if (ec) return fail("cannot move the image to " + png.string() + ": " + ec.message());
    return true;
}

}  // namespace assetgen
