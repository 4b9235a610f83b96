/*
 * Lays pictures that already exist on disk out on one large sheet and writes it as a PNG. The look
 * files supply the row and column order, and the sheet's size is worked out from them and from the
 * backgrounds found before anything is drawn. A running y then moves down one fixed-height block
 * per theme, with the backgrounds last. Pictures that cannot be read leave their place empty, so
 * the layout stays the same however much has been generated.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "ModeAnimPicture.h"
#include "RasterImage.h"

namespace assetgen {
namespace {

namespace fs = std::filesystem;

constexpr int kMargin = 16;
constexpr int kCell = 132;        // one singer column
constexpr int kPoseHeight = 203;  // previews (260 x 400) at half size
constexpr int kIconCell = 100;    // icons at about half size
constexpr int kLabel = 34;
constexpr int kSideWidth = 300;  // default character and theme picture
constexpr int kBackgroundWidth = 180;
constexpr int kBackgroundHeight = 420;

struct ThemeRow {
    std::string mode;
    std::vector<std::string> ids;
};

// Reads just the mode and the singer ids. Unlike a picture, a look file is required: an unreadable
// file, bad JSON or a missing key throws and ends the whole sheet.
ThemeRow ReadThemeRow(const fs::path& look) {
    std::ifstream in(look);
    if (!in) throw std::runtime_error("cannot read " + look.string());
    const nlohmann::json j = nlohmann::json::parse(in);
    ThemeRow row{j.at("mode").get<std::string>(), {}};
    for (const auto& s : j.at("singers")) row.ids.push_back(s.at("id").get<std::string>());
    return row;
}

// (x, y) is the left end of the text's baseline, not its top, which is why callers add 26 to the
// row's y. The flush finishes cairo's drawing before other code touches the surface's pixels.
void Label(RasterImage& sheet, double x, double y, const std::string& text, double size) {
    cairo_t* cr = cairo_create(sheet.surface());
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_set_source_rgb(cr, 0.95, 0.93, 1.0);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
    cairo_destroy(cr);
    cairo_surface_flush(sheet.surface());
}

void Panel(RasterImage& sheet, double x, double y, double w, double h) {
    cairo_t* cr = cairo_create(sheet.surface());
    cairo_set_source_rgb(cr, 0.24, 0.21, 0.36);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(sheet.surface());
}

// Pastes `file` scaled to fit (w, h) centred in that box; false when it is missing.
bool PasteFitted(RasterImage& sheet, const fs::path& file, double x, double y, double w, double h) {
    std::unique_ptr<RasterImage> image = RasterImage::ReadPng(file);
    if (!image) return false;
    // The smaller ratio keeps the proportions and fits both sides. A 260 x 400 preview in a 128 x
    // 203 box gets min(0.492, 0.508), so it fills the width and leaves about 3 pixels above and
    // below.
    const double scale = std::min(w / image->width(), h / image->height());
    sheet.Paste(*image, x + (w - image->width() * scale) / 2, y + (h - image->height() * scale) / 2, scale);
    return true;
}

std::vector<fs::path> PngsIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".png") files.push_back(entry.path());
    // Directory iteration has no set order; sorting keeps the sheet the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int WriteContactSheet(const fs::path& root, const std::vector<fs::path>& looks, const fs::path& png) {
    std::vector<ThemeRow> rows;
    size_t widest = 0;
    for (const fs::path& look : looks) {
        rows.push_back(ReadThemeRow(look));
        widest = std::max(widest, rows.back().ids.size());
    }
    const std::vector<fs::path> backgrounds = PngsIn(root / "Gameplay" / "Backgrounds");
    const int rowHeight = kLabel + kPoseHeight + kIconCell + kMargin;
    // The wider of the two blocks decides. Seven singers need 32 + 7 * 132 + 300 = 1256 pixels,
    // and seven backgrounds 32 + 7 * 188 = 1348.
    const int width =
        std::max<int>(2 * kMargin + static_cast<int>(widest) * kCell + kSideWidth,
                      2 * kMargin + static_cast<int>(backgrounds.size()) * (kBackgroundWidth + 8));
    const int backgroundBlock = backgrounds.empty() ? 0 : kLabel + kBackgroundHeight + kIconCell + kMargin;
    const int height = 2 * kMargin + static_cast<int>(rows.size()) * rowHeight + backgroundBlock;

    RasterImage sheet(width, height);
    sheet.Fill(0.13, 0.11, 0.2);
    int drawn = 0;
    int y = kMargin;
    for (const ThemeRow& row : rows) {
        Label(sheet, kMargin, y + 26, row.mode, 24);
        const int poseY = y + kLabel;
        for (size_t i = 0; i < row.ids.size(); ++i) {
            const double x = kMargin + static_cast<double>(i) * kCell;
            // The panel goes down first, so that the pose and icon land on top of it. Being 4
            // pixels narrower than the cell, it leaves a gap between neighbours.
            Panel(sheet, x + 2, poseY, kCell - 4, kPoseHeight + kIconCell);
            // PasteFitted's bool adds 1 or 0, so the count covers pasted pictures but not labels
            // or panels.
            drawn += PasteFitted(sheet, root / "Review" / "Singers" / row.mode / (row.ids[i] + ".png"), x + 2,
                                 poseY, kCell - 4, kPoseHeight);
            drawn += PasteFitted(sheet, root / "Icons" / row.mode / (row.ids[i] + ".png"),
                                 x + (kCell - 96) / 2.0, poseY + kPoseHeight + 2, 96, 96);
        }
        // Measured from the widest row, not this one, so the side pictures line up in one column
        // across themes.
        const double sideX = kMargin + static_cast<double>(widest) * kCell + 8;
        drawn += PasteFitted(sheet, root / "Review" / "StandIn" / (row.mode + ".png"), sideX, poseY,
                             kSideWidth / 2.0 - 8, kPoseHeight + kIconCell);
        // The theme picture as the home screen lays it out.
        const fs::path folder = root / "UI" / "ModeAnim" / row.mode;
        std::unique_ptr<RasterImage> backdrop = RasterImage::ReadPng(folder / "Backdrop.png");
        std::vector<std::unique_ptr<RasterImage>> owned;
        std::vector<const RasterImage*> singers;
        for (int k = 0; k < 3; ++k)
            if (auto s = RasterImage::ReadPng(folder / ("Singer_" + std::to_string(k) + ".png"))) {
                // The raw pointer is taken before the move empties `s`. `owned` keeps the images
                // alive until the picture is drawn; a missing singer is skipped, so later ones
                // move up in the list.
                singers.push_back(s.get());
                owned.push_back(std::move(s));
            }
        if (backdrop) {
            RasterImage picture = DrawModeAnimPicture(*backdrop, singers, 256, 160);
            // At 0.62 the 256 x 160 picture takes about 159 x 99 pixels, which ends just inside
            // the 300-pixel side column.
            sheet.Paste(picture, sideX + kSideWidth / 2.0 - 24, poseY + 60, 0.62);
            ++drawn;
        }
        y += rowHeight;
    }
    if (!backgrounds.empty()) {
        Label(sheet, kMargin, y + 26, "Backgrounds", 24);
        for (size_t i = 0; i < backgrounds.size(); ++i) {
            const double x = kMargin + static_cast<double>(i) * (kBackgroundWidth + 8);
            drawn += PasteFitted(sheet, backgrounds[i], x, y + kLabel, kBackgroundWidth, kBackgroundHeight);
            drawn +=
                PasteFitted(sheet, root / "Icons" / "Backgrounds" / backgrounds[i].filename(),
                            x + (kBackgroundWidth - 96) / 2.0, y + kLabel + kBackgroundHeight + 2, 96, 96);
        }
    }
    sheet.WritePng(png);
    return drawn;
}

}  // namespace assetgen
