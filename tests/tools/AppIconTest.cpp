// The desktop icon drawn from a singer of the game: every size square with the card's rounded
// corners clear and its middle solid, the PNGs the same art as the scalable SVG, and the same bytes
// on every run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "AppIcon.h"
#include "RasterImage.h"
#include "support/TempFolder.h"

namespace assetgen {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class AppIcon : public testing::Test {
  protected:
    void SetUp() override {
        parts_ = LoadPartLibrary(fs::path(BEATSTAGE_ASSETS_DIR) / "Characters/Parts.json");
        theme_ = LoadThemeLook(fs::path(BEATSTAGE_ASSETS_DIR) / "Characters/Gym.chars.json", parts_);
        singer_ = theme_.Find("gym_voice");
        ASSERT_NE(singer_, nullptr);
    }
    PartLibrary parts_;
    ThemeLook theme_;
    const SingerLook* singer_ = nullptr;
};

TEST_F(AppIcon, EverySizeIsTheScalableArtOnARoundCorneredCard) {
    testing_support::TempFolder out;
    WriteAppIcons(*singer_, parts_, out.path(), {48, 128, 256});
    const std::string svg = Bytes(out.path() / "beatstage.svg");
    RasterImage fromSvg(256, 256);
    fromSvg.DrawSvg(svg, 0, 0, 256, 256, "scalable icon");

    for (int size : {48, 128, 256}) {
        SCOPED_TRACE(size);
        const auto png = RasterImage::ReadPng(out.path() / ("beatstage-" + std::to_string(size) + ".png"));
        ASSERT_TRUE(png);
        EXPECT_EQ(png->width(), size);
        EXPECT_EQ(png->height(), size);
        EXPECT_EQ(png->AlphaAt(0, 0), 0) << "the corner outside the card";
        EXPECT_EQ(png->AlphaAt(size - 1, size - 1), 0);
        EXPECT_EQ(png->AlphaAt(size / 2, size / 2), 255) << "the singer's face";
        EXPECT_EQ(png->AlphaAt(size / 2, size / 8), 255) << "the stage behind it";
    }
    const auto largest = RasterImage::ReadPng(out.path() / "beatstage-256.png");
    EXPECT_LT(largest->MeanDifference(fromSvg), 0.5);
    // The singer's own colours are in the picture.
    EXPECT_NE(svg.find(singer_->colors.at("skin")), std::string::npos);
}

TEST_F(AppIcon, TheSameSingerGivesTheSameBytes) {
    testing_support::TempFolder a, b;
    WriteAppIcons(*singer_, parts_, a.path(), {48});
    WriteAppIcons(*singer_, parts_, b.path(), {48});
    EXPECT_EQ(Bytes(a.path() / "beatstage-48.png"), Bytes(b.path() / "beatstage-48.png"));
    EXPECT_EQ(Bytes(a.path() / "beatstage.svg"), Bytes(b.path() / "beatstage.svg"));
}

}  // namespace
}  // namespace assetgen
