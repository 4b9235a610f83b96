// The stage backgrounds and their chooser icons: every row of "dataBackground" names an icon that
// loads as a round-cornered square, and every background has stage art at the path the stage scene
// uses that covers the whole camera view of a portrait phone.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "engine/resources/Resources.h"
#include "game/content/PackagedTable.h"
#include "game/core/EnumText.h"
#include "game/data/CSVSerializer.h"
#include "game/data/DataBackground.h"

namespace game {
namespace {

// The main camera: orthographic size 11.67 on the 1080 x 2520 reference screen. The widest portrait
// phone in use is 9:16, which sees 23.34 * 9 / 16 world units across.
constexpr float kViewHeight = 2 * 11.67f;
constexpr float kWidestPhoneViewWidth = kViewHeight * 9 / 16;

class BackgroundArtTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Resources::Instance().ClearCache();
        engine::Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
    }
    void TearDown() override { engine::Resources::Instance().ClearCache(); }
};

using content::ReadTable;

uint8_t AlphaAt(const engine::Sprite& sprite, int x, int y) {
    return sprite.texture->Pixel(static_cast<int>(sprite.rect.x) + x, static_cast<int>(sprite.rect.y) + y)[3];
}

TEST_F(BackgroundArtTest, EveryChooserIconIsARoundCorneredSquare) {
    const std::vector<DataBackground> backgrounds = ReadTable<DataBackground>("dataBackground");
    ASSERT_EQ(backgrounds.size(), 8u);
    for (const DataBackground& bg : backgrounds) {
        SCOPED_TRACE(bg.iconPath);
        const engine::SpritePtr icon = engine::Resources::Instance().LoadSprite(bg.iconPath);
        ASSERT_NE(icon, nullptr);
        const int w = static_cast<int>(icon->rect.w), h = static_cast<int>(icon->rect.h);
        EXPECT_EQ(w, h);
        EXPECT_GE(w, 128);
        EXPECT_EQ(AlphaAt(*icon, 0, 0), 0) << "the corners are cut round";
        EXPECT_EQ(AlphaAt(*icon, w - 1, h - 1), 0);
        EXPECT_EQ(AlphaAt(*icon, w / 2, h / 2), 255) << "the picture is opaque inside";
    }
}

TEST_F(BackgroundArtTest, EveryBackgroundCoversTheCameraViewOfAPortraitPhone) {
    for (const DataBackground& bg : ReadTable<DataBackground>("dataBackground")) {
        const std::string path = "Gameplay/Backgrounds/" + EnumToString(bg.type);
        SCOPED_TRACE(path);
        const engine::SpritePtr art = engine::Resources::Instance().LoadSprite(path);
        ASSERT_NE(art, nullptr);
        const engine::Vec2 size = art->worldSize();
        EXPECT_GE(size.y, kViewHeight);
        EXPECT_GE(size.x, kWidestPhoneViewWidth);
        EXPECT_LT(size.x, size.y) << "portrait";
        EXPECT_FLOAT_EQ(art->pivot.x, 0.5f) << "centred on its object, so the stage can sit it on the camera";
        EXPECT_FLOAT_EQ(art->pivot.y, 0.5f);
        for (auto [x, y] :
             {std::pair{0, 0}, {static_cast<int>(art->rect.w) - 1, static_cast<int>(art->rect.h) - 1}})
            EXPECT_EQ(AlphaAt(*art, x, y), 255) << "no transparent edge at " << x << "," << y;
    }
}

}  // namespace
}  // namespace game
