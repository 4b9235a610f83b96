/*
 * Turns three corners into edge equations and linear planes, then fills the covered pixels row by
 * row. SetupTriangle must succeed first, because the later steps rest on its winding and non-zero
 * area. DrawTrianglePrimitive narrows each row with RowSpan and hands the columns to one of three
 * fills: per-pixel Gouraud shading, a constant colour, or a textured span function stepping in
 * 16.16. TriangleTexelsRead evaluates the same planes to bound the texels a window can touch.
 */
#include "engine/render/software/TriangleRasterizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/software/SpanShader.h"

namespace engine::raster {
namespace {

// The edge function is a * (x - refX) + b * (y - refY): zero on the line through p and q, positive
// inside. For p = (0, 0) and q = (4, 0), a is 0 and b is 4, so larger y is inside.
TriangleSetup::Edge MakeEdge(const TriangleCorner& p, const TriangleCorner& q) {
    TriangleSetup::Edge e;
    e.a = p.y - q.y;
    e.b = q.x - p.x;
    // Both triangles that share this edge measure from the same endpoint, so their equations are
    // exact negatives of each other.
    const bool pFirst = p.x < q.x || (p.x == q.x && p.y < q.y);
    e.refX = pFirst ? p.x : q.x;
    e.refY = pFirst ? p.y : q.y;
    return e;
}

// Solves for the linear function that takes f0, f1 and f2 at the corners. det is twice the signed
// area, so the caller must have ruled out zero. Corners (0, 0), (4, 0), (0, 4) with values 0, 8, 0
// give det = 16, dx = 8 * 4 / 16 = 2 and dy = 0.
TriangleSetup::Plane MakePlane(const TriangleCorner c[3], double f0, double f1, double f2) {
    const double x1 = c[1].x - c[0].x, y1 = c[1].y - c[0].y;
    const double x2 = c[2].x - c[0].x, y2 = c[2].y - c[0].y;
    const double det = x1 * y2 - x2 * y1;
    TriangleSetup::Plane p;
    p.dx = ((f1 - f0) * y2 - (f2 - f0) * y1) / det;
    p.dy = ((f2 - f0) * x1 - (f1 - f0) * x2) / det;
    p.c = f0 - p.dx * c[0].x - p.dy * c[0].y;
    return p;
}

// Clamps before the cast, since converting a double outside int's range is undefined.
int ClampToInt(double v, int lo, int hi) {
    if (!(v > lo)) return lo;  // also catches NaN
    if (v > hi) return hi;
    return static_cast<int>(v);
}

// The columns [lo, hi) of row `y` whose pixel centres are inside, within [lo, hi) given.
bool RowSpan(const TriangleSetup& setup, int y, int& lo, int& hi) {
    const double yc = y + 0.5;
    for (const TriangleSetup::Edge& e : setup.edges) {
        const double dy = yc - e.refY;
        if (e.a == 0) {
            // A row centred exactly on a horizontal edge belongs to the triangle below it in the
            // draw list's bottom-left coordinates (b < 0 here), as rectangles do.
            const double value = e.b * dy;
            if (!(value > 0 || (value == 0 && e.b < 0))) return false;
            continue;
        }
        // Centre x where the edge crosses this row; ties go to the left edge (a > 0) only.
        const double cross = e.refX - (e.b * dy) / e.a;
        // The first column whose centre is at or past the crossing: 3.5 gives 3, 3.6 gives
        // ceil(3.1) = 4. It starts the span for a left edge and is the excluded end for a right
        // one, which is how a tie goes to one side.
        const int first = ClampToInt(std::ceil(cross - 0.5), lo, hi);
        if (e.a > 0)
            lo = std::max(lo, first);
        else
            hi = std::min(hi, first);
    }
    // Each crossing is clamped to the range left so far, so a row with nothing inside ends with lo
    // == hi.
    return lo < hi;
}

// At the limit the result is 1966080000, below the int32 maximum of 2147483647; 1.5 becomes 98304.
int32_t ToFixed(double v) {
    constexpr double kLimit = 30000.0;  // keeps 16.16 values inside int32
    return static_cast<int32_t>(std::lround(std::clamp(v, -kLimit, kLimit) * 65536.0));
}

// Rounding can push a plane slightly outside 0 to 255 near an edge, hence the clamp. Colour and
// alpha are rounded separately, so r, g and b are then capped at a to keep the pixel validly
// premultiplied.
Pixel ChannelsAt(const TriangleSetup& setup, double x, double y) {
    uint32_t c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = static_cast<uint32_t>(std::clamp(setup.channels[i].At(x, y), 0.0, 255.0) + 0.5);
    const uint32_t a = c[3];
    return PackPixel(std::min(c[0], a), std::min(c[1], a), std::min(c[2], a), a);
}

Pixel SampleNearest(const RasterTexture& t, double u, double v) {
    const int x = std::clamp(static_cast<int>(std::floor(u)), 0, t.width() - 1);
    const int y = std::clamp(static_cast<int>(std::floor(v)), 0, t.height() - 1);
    return t.row(y)[x];
}

// The integer part picks the first tap and the top eight fraction bits the weight: u = 2.25 blends
// columns 2 and 3 with weight 64 of 256. Each tap is clamped on its own, so the border texel
// repeats past the edge.
Pixel SampleBilinear(const RasterTexture& t, double u, double v) {
    const int32_t fu = ToFixed(u), fv = ToFixed(v);
    const int x = fu >> 16, y = fv >> 16;
    const int x0 = std::clamp(x, 0, t.width() - 1), x1 = std::clamp(x + 1, 0, t.width() - 1);
    const int y0 = std::clamp(y, 0, t.height() - 1), y1 = std::clamp(y + 1, 0, t.height() - 1);
    return Bilinear(t.row(y0)[x0], t.row(y0)[x1], t.row(y1)[x0], t.row(y1)[x1], (fu >> 8) & 0xFF,
                    (fv >> 8) & 0xFF);
}

// Vertex colours that differ across the triangle: rare, so clarity over speed.
void DrawGouraudSpan(const Primitive& prim, const TriangleSetup& setup, Pixel* dst, int y, int lo, int hi) {
    const Shading& s = prim.shading;
    const double yc = y + 0.5;
    for (int x = lo; x < hi; ++x) {
        const double xc = x + 0.5;
        // Opaque white stands in when there is no texture, so the interpolated channels supply the
        // colour.
        Pixel texel = 0xFFFFFFFFu;
        if (s.texture) {
            const double u = setup.u.At(xc, yc), v = setup.v.At(xc, yc);
            texel = s.bilinear ? SampleBilinear(*s.texture, u, v) : SampleNearest(*s.texture, u, v);
        }
        const Pixel p = ShadeTexel(texel, ChannelsAt(setup, xc, yc), s.effect, s.fill256);
        dst[x] = Over(p, dst[x]);
    }
}

}  // namespace

bool SetupTriangle(const TriangleCorner in[3], bool gouraud, TriangleSetup& setup) {
    TriangleCorner c[3] = {in[0], in[1], in[2]};
    const double area2 = (c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[2].x - c[0].x) * (c[1].y - c[0].y);
    // Written as a negation so that NaN corners, which fail every comparison, are refused too.
    if (!(std::abs(area2) > 1e-12)) return false;
    // Swapping two corners makes the area positive, which puts the inside on the positive side of
    // all three edges as RowSpan expects. Texel coordinates and channels move with their corner.
    if (area2 < 0) std::swap(c[1], c[2]);

    setup.edges[0] = MakeEdge(c[1], c[2]);
    setup.edges[1] = MakeEdge(c[2], c[0]);
    setup.edges[2] = MakeEdge(c[0], c[1]);
    setup.u = MakePlane(c, c[0].u, c[1].u, c[2].u);
    setup.v = MakePlane(c, c[0].v, c[1].v, c[2].v);
    setup.gouraud = gouraud;
    // Without gouraud the channel planes are left unset, so ChannelsAt is only for setups made
    // with it.
    if (gouraud)
        for (int i = 0; i < 4; ++i)
            setup.channels[i] = MakePlane(c, c[0].channels[i], c[1].channels[i], c[2].channels[i]);
    return true;
}

void TriangleTexelsRead(const TriangleSetup& setup, bool bilinear, const PixelBounds& window, int& x0,
                        int& y0, int& x1, int& y1) {
    double uMin = 1e300, uMax = -1e300, vMin = 1e300, vMax = -1e300;
    // u and v are linear, so their extremes over the window lie at its corners. Bit 0 of the
    // counter picks x and bit 1 picks y: corner 2 is (x0, y1).
    for (int corner = 0; corner < 4; ++corner) {
        const double x = (corner & 1) ? window.x1 : window.x0, y = (corner & 2) ? window.y1 : window.y0;
        const double u = setup.u.At(x, y), v = setup.v.At(x, y);
        uMin = std::min(uMin, u);
        uMax = std::max(uMax, u);
        vMin = std::min(vMin, v);
        vMax = std::max(vMax, v);
    }
    const int tap = bilinear ? 1 : 0;
    // Limiting to 16777216 either way keeps the added tap far from int overflow.
    x0 = ClampToInt(std::floor(uMin), -(1 << 24), 1 << 24);
    y0 = ClampToInt(std::floor(vMin), -(1 << 24), 1 << 24);
    x1 = ClampToInt(std::floor(uMax), -(1 << 24), 1 << 24) + tap;
    y1 = ClampToInt(std::floor(vMax), -(1 << 24), 1 << 24) + tap;
}

void DrawTrianglePrimitive(const Primitive& prim, const TriangleSetup& setup, Pixel* pixels, int stride,
                           const PixelBounds& window) {
    const Shading& shading = prim.shading;
    const bool textured = shading.texture != nullptr;
    // Stays null for untextured and Gouraud triangles, whose branches below never call it.
    const SpanFunction span = textured && !setup.gouraud ? SelectPlaneSpan(shading) : nullptr;

    SpanInput in;
    in.texture = shading.texture;
    in.tint = shading.tint;
    in.fill256 = shading.fill256;
    // The planes are linear, so the steps along x hold for the whole triangle and only the start
    // changes per row.
    in.du = ToFixed(setup.u.dx);
    in.dv = ToFixed(setup.v.dx);

    for (int y = window.y0; y < window.y1; ++y) {
        // The whole row's span first: texel coordinates start from its first pixel whatever part
        // the window asks for, so splitting a triangle into windows never changes a pixel.
        int rowStart = prim.bounds.x0, rowEnd = prim.bounds.x1;
        if (!RowSpan(setup, y, rowStart, rowEnd)) continue;
        const int lo = std::max(rowStart, window.x0), hi = std::min(rowEnd, window.x1);
        if (lo >= hi) continue;
        // stride counts pixels, and lo and hi are buffer columns, so row points at column 0.
        Pixel* row = pixels + static_cast<size_t>(y) * stride;
        if (setup.gouraud) {
            DrawGouraudSpan(prim, setup, row, y, lo, hi);
        } else if (!textured) {
            FillSpan(row + lo, hi - lo, shading.tint);
        } else {
            // Columns of the row cut off by the window's left side. Adding du that many times in
            // integers lands where per-pixel stepping would: du = 32768 and skip = 3 move u on by
            // 98304, or 1.5 texels.
            const int skip = lo - rowStart;
            // The product is 64-bit because du * skip may not fit in int32.
            in.u = static_cast<int32_t>(ToFixed(setup.u.At(rowStart + 0.5, y + 0.5)) + int64_t{in.du} * skip);
            in.v = static_cast<int32_t>(ToFixed(setup.v.At(rowStart + 0.5, y + 0.5)) + int64_t{in.dv} * skip);
            span(row + lo, hi - lo, in);
        }
    }
}

}  // namespace engine::raster
