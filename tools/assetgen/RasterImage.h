// An RGBA image in memory (a cairo image surface) that character art is drawn into: SVG text is
// rendered onto it through librsvg, images are pasted onto one another (sheets, icons, the contact
// sheet), and it is written out as PNG. Writing goes beside the final name first and is then moved
// into place, so an interrupted build never leaves half an image; cairo's PNG writer stores no time
// or path, so the same drawing gives the same bytes.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string>

namespace assetgen {

class RasterImage {
  public:
    RasterImage(int width, int height);
    RasterImage(RasterImage&&) noexcept = default;
    RasterImage& operator=(RasterImage&&) noexcept = default;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_surface_t* surface() const { return surface_.get(); }

    // Renders a whole SVG document scaled to fill (x, y, w, h) of this image. Throws
    // std::runtime_error naming `what` when the SVG does not parse.
    void DrawSvg(const std::string& svg, double x, double y, double w, double h, const std::string& what);
    // Pastes `other` with its top-left corner at (x, y), scaled by `scale`.
    void Paste(const RasterImage& other, double x, double y, double scale = 1.0);
    void Fill(double r, double g, double b, double a = 1.0);

    // Straight (unpremultiplied) alpha of pixel (x, y), 0..255.
    int AlphaAt(int x, int y) const;
    // Mean absolute difference of the premultiplied channels, 0..255; the images must be the same size.
    double MeanDifference(const RasterImage& other) const;

    // Throws std::runtime_error when the file cannot be written.
    void WritePng(const std::filesystem::path& file) const;
    // Null when the file is missing or not a PNG.
    static std::unique_ptr<RasterImage> ReadPng(const std::filesystem::path& file);

  private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    explicit RasterImage(cairo_surface_t* adopted);

    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface_;
};

}  // namespace assetgen
