// assetgen's SVG rendering: size from the SVG, colours where the SVG puts them, the same bytes on
// every run, and failures that name the file.
#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "SvgRasterizer.h"
#include "support/TempFolder.h"

namespace assetgen {
namespace {

namespace fs = std::filesystem;

// The temporary stream closes at the end of the statement, so the file is complete when the
// rasterizer opens it. Folders are not created here.
void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// Gives an empty string for a file that cannot be opened.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Argb {
    int a, r, g, b;
    bool operator==(const Argb&) const = default;
};

// Straight-alpha colour of a pixel of a PNG, rows from the top.
Argb PixelOf(const fs::path& png, int x, int y) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    // The stride is in bytes, so the row is found before the cast to 32-bit pixels.
    const auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    // Copied out before the surface is destroyed, because that frees the pixel data.
    const uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    cairo_surface_destroy(s);
    const int a = p >> 24;
    // Cairo stores colours multiplied by alpha, and this divides it out again, rounding to
    // nearest. Blue 128 at alpha 128 gives (128 × 255 + 64) / 128 = 255. Alpha 0 carries no colour
    // and would divide by zero, so it yields 0.
    auto un = [a](uint32_t c) { return a ? static_cast<int>((c * 255 + a / 2) / a) : 0; };
    return {a, un((p >> 16) & 0xff), un((p >> 8) & 0xff), un(p & 0xff)};
}

// The red square covers x 0 to 20 and the circle x 22 to 38, y 2 to 18. Pixel (5, 5) is therefore
// plain red, (30, 10) is the circle's middle and (39, 0) is bare canvas.
constexpr const char* kTwoHalves =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">
         <rect width="20" height="20" fill="#ff0000"/>
         <circle cx="30" cy="10" r="8" fill="#0000ff" opacity="0.5"/>
       </svg>)";

TEST(SvgRasterizer, RendersAtTheSvgsSizeWithItsColours) {
    testing_support::TempFolder dir;
    Write(dir.path() / "a.svg", kTwoHalves);
    const fs::path png = dir.path() / "out" / "deep" / "a.png";  // folders are made as needed
    std::string error;
    RasterSize size;
    ASSERT_TRUE(RenderSvgToPng(dir.path() / "a.svg", png, &error, &size)) << error;
    EXPECT_EQ(size.width, 40);
    EXPECT_EQ(size.height, 20);
    EXPECT_EQ(PixelOf(png, 5, 5), (Argb{255, 255, 0, 0}));
    const Argb half = PixelOf(png, 30, 10);
    // Half of 255 is 127.5, so either rounding is accepted.
    EXPECT_NEAR(half.a, 128, 1);
    EXPECT_EQ(half.b, 255);
    EXPECT_EQ(PixelOf(png, 39, 0).a, 0);  // outside the circle: transparent
    EXPECT_FALSE(fs::exists(png.string() + ".partial"));
}

TEST(SvgRasterizer, TheSameSourceGivesTheSameBytes) {
    testing_support::TempFolder dir;
    Write(dir.path() / "a.svg", kTwoHalves);
    std::string error;
    ASSERT_TRUE(RenderSvgToPng(dir.path() / "a.svg", dir.path() / "1.png", &error)) << error;
    ASSERT_TRUE(RenderSvgToPng(dir.path() / "a.svg", dir.path() / "2.png", &error)) << error;
    // Two empty reads would also be equal, so the first file must have content.
    EXPECT_FALSE(Bytes(dir.path() / "1.png").empty());
    EXPECT_EQ(Bytes(dir.path() / "1.png"), Bytes(dir.path() / "2.png"));
}

TEST(SvgRasterizer, FailuresNameTheFileAndLeaveNoImage) {
    struct Case {
        const char* name;
        const char* text;  // null: no file at all
        const char* says;
    };
    // One case each for a missing file, markup cut off inside a tag, and well-formed SVG without a
    // size. The last is checked for its reason, not for the file name.
    const Case cases[] = {
        {"missing.svg", nullptr, "missing.svg"},
        {"broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect", "broken.svg"},
        {"sizeless.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"5\" height=\"5\"/></svg>",
         "width and height"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so an out.png found below can only come from that case.
        testing_support::TempFolder dir;
        if (c.text) Write(dir.path() / c.name, c.text);
        std::string error;
        EXPECT_FALSE(RenderSvgToPng(dir.path() / c.name, dir.path() / "out.png", &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(dir.path() / "out.png"));
    }
}

}  // namespace
}  // namespace assetgen
