// Small cairo helpers shared by the generators that draw their own pictures: owning handles and a
// PNG write that goes beside the final name first, so an interrupted build leaves no half image.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string>

namespace assetgen {

struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;
using CairoContext = std::unique_ptr<cairo_t, CairoContextDeleter>;

// A rounded rectangle as the current path.
void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);

// False with `error` set when the folder or the file cannot be written.
bool WritePngAtomically(cairo_surface_t* surface, const std::filesystem::path& png, std::string* error);

}  // namespace assetgen
