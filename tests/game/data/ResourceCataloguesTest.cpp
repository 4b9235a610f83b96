/*
 * Checks the catalogues that map an enumeration value to a resource path and load it on request.
 * PrefabsMgr, SpriteMgr and MaterialMgr are asked by EnumKey, which keeps the enumeration type
 * next to the number, and they refuse a key without a row. They differ in what they remember: a
 * prefab is loaded again once its template is gone or was missing, while a sprite or material
 * keeps its first result, even an empty one. The tests show this by changing files and clearing
 * the engine cache between requests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/PngWriter.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/Resources.h"
#include "game/core/BeatMode.h"
#include "game/core/Difficultly.h"
#include "game/data/EnumKey.h"
#include "game/data/MaterialMgr.h"
#include "game/data/PrefabConfig.h"
#include "game/data/PrefabsMgr.h"
#include "game/data/SpriteMgr.h"
#include "support/TempFolder.h"

using game::Difficultly;
using game::EnumKey;
using game::PrefabName;

namespace {

class ResourceCataloguesTest : public ::testing::Test {
  protected:
    testing_support::TempFolder dir;

    void SetUp() override {
        engine::RegisterEngineComponents();
        engine::Resources::Instance().SetRoots({dir.path()});
    }
    void TearDown() override {
        engine::Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
    }

    void WriteText(const std::string& rel, const std::string& text) {
        const auto p = dir.path() / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    void WriteTemplate(const std::string& path, const std::string& rootName) {
        WriteText(path + ".json", "{\"name\": \"" + rootName + "\"}");
    }
    void WritePng(const std::string& rel, int w, int h) {
        const auto p = dir.path() / rel;
        std::filesystem::create_directories(p.parent_path());
        // Four bytes per pixel, all 255. ASSERT_TRUE works only in a function returning void, and
        // a failure leaves this helper but not the calling test.
        ASSERT_TRUE(
            engine::WritePng(p.string(), w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 255)));
    }
    // Forgets what the engine cached, as if the files were seen for the first time.
    static void ResetEngineCache() { engine::Resources::Instance().ClearCache(); }
};

TEST(EnumKeyTest, KeysAreEqualOnlyWithTheSameEnumerationAndValue) {
    const struct {
        EnumKey a, b;
        bool equal;
    } cases[] = {
        {PrefabName::HeadSnake, PrefabName::HeadSnake, true},
        {PrefabName::HeadSnake, PrefabName::BodySnake, false},
        {PrefabName::HeadSnake, game::BeatMode::Old, false},   // both 4
        {Difficultly::Hard, PrefabName::PointEndDraw, false},  // both 2
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.text() << " vs " << c.b.text();
        // Equal keys must hash alike for a hashed lookup; unequal keys may collide, so nothing is
        // required of them.
        if (c.equal) {
            EXPECT_EQ(game::EnumKeyHash{}(c.a), game::EnumKeyHash{}(c.b));
        }
    }
    EXPECT_EQ(EnumKey(PrefabName::HeadSnake).text(), "PrefabName.HeadSnake");
}

TEST_F(ResourceCataloguesTest, PrefabsMgrHasARowPerTablePathAndLoadsOnFirstRequestOnly) {
    WriteTemplate("MiniGameSnake/Snake/snakeHead", "snakeHead");
    game::PrefabsMgr prefabs(nullptr);
    // Rows exist before anything is loaded, so this holds although only one template file was
    // written.
    ASSERT_EQ(prefabs.dictPrefabs.size(), game::PrefabConfig::PrefabPath().size());
    EXPECT_EQ(prefabs.dictPrefabs.at(PrefabName::FoodSnake).resoucePath, "MiniGameSnake/foodSnake");

    const engine::GameObject* head = prefabs.GetPrefab(PrefabName::HeadSnake);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->name(), "snakeHead");
    std::filesystem::remove(dir.path() / "MiniGameSnake/Snake/snakeHead.json");
    // The file is gone, so this answer can only come from what is already loaded.
    EXPECT_EQ(prefabs.GetPrefab(PrefabName::HeadSnake), head);
}

TEST_F(ResourceCataloguesTest, PrefabsMgrLoadsAgainOnceTheTemplateIsDestroyedOrWhenItWasMissing) {
    WriteTemplate("MiniGameSnake/Snake/snakeHead", "snakeHead");
    game::PrefabsMgr prefabs(nullptr);
    ASSERT_NE(prefabs.GetPrefab(PrefabName::HeadSnake), nullptr);

    WriteTemplate("MiniGameSnake/Snake/snakeHead", "snakeHeadV2");
    ResetEngineCache();  // destroys the loaded template
    // The manager notices that its template was destroyed instead of returning the old pointer;
    // the name snakeHeadV2 shows that the new file was read.
    const engine::GameObject* reloaded = prefabs.GetPrefab(PrefabName::HeadSnake);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->name(), "snakeHeadV2");

    EXPECT_EQ(prefabs.GetPrefab(PrefabName::FoodSnake), nullptr);
    WriteTemplate("MiniGameSnake/foodSnake", "foodSnake");
    ResetEngineCache();
    ASSERT_NE(prefabs.GetPrefab(PrefabName::FoodSnake), nullptr);  // an empty result is retried
}

TEST_F(ResourceCataloguesTest, AKeyWithoutARowIsAnErrorNamingIt) {
    // The temporary folder is empty, yet the calls below throw instead of returning null: a
    // missing row is a misuse of the key, while a missing file is an empty result.
    game::PrefabsMgr prefabs(nullptr);
    game::SpriteMgr sprites(nullptr);
    game::MaterialMgr materials(nullptr);
    try {
        prefabs.GetPrefab(game::BeatMode::Old);  // the number of HeadSnake, another enumeration
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("BeatMode.Old"), std::string::npos) << e.what();
    }
    EXPECT_THROW(sprites.GetSprite(PrefabName::BaseCube), std::out_of_range);  // Difficultly.Easy is 0 too
    EXPECT_THROW(materials.GetMaterial(static_cast<game::MaterialName>(1)), std::out_of_range);
}

TEST_F(ResourceCataloguesTest, SpriteAndMaterialResultsAreKeptFromTheFirstRequestEvenWhenEmpty) {
    WritePng("DifficultlyIcon/easy.png", 4, 4);
    WriteText("Grayscale.mat.json", R"({"shader": "Grayscale"})");
    game::SpriteMgr sprites(nullptr);
    game::MaterialMgr materials(nullptr);

    const engine::SpritePtr easy = sprites.GetSprite(Difficultly::Easy);
    ASSERT_NE(easy, nullptr);
    const engine::MaterialPtr gray = materials.GetMaterial(game::MaterialName::GrayScale);
    ASSERT_NE(gray, nullptr);
    EXPECT_EQ(gray->shader, "Grayscale");
    // There is a row for Hard but no file yet, so the result is null and not an exception. That
    // null is what gets remembered.
    EXPECT_EQ(sprites.GetSprite(Difficultly::Hard), nullptr);

    WritePng("DifficultlyIcon/hard.png", 4, 4);
    ResetEngineCache();
    // The engine cache has been cleared by now, so the same pointers mean that the managers answer
    // from their own records.
    EXPECT_EQ(sprites.GetSprite(Difficultly::Easy), easy);
    EXPECT_EQ(materials.GetMaterial(game::MaterialName::GrayScale), gray);
    EXPECT_EQ(sprites.GetSprite(Difficultly::Hard), nullptr);  // not retried
}

TEST_F(ResourceCataloguesTest, ASheetRowTakesTheSpriteOfThatExactName) {
    WritePng("Icons/sheet.png", 8, 4);
    // Two 4 by 4 sprites side by side fill the 8 by 4 image. Their names differ in letter case and
    // a digit, so a loose match would find star or Star2 for Star, where null is expected.
    WriteText(
        "Icons/sheet.sprite.json",
        R"({"sprites": [{"name": "star", "rect": [0, 0, 4, 4]}, {"name": "Star2", "rect": [4, 0, 4, 4]}]})");
    const struct {
        const char* spriteName;
        const char* found;
    } cases[] = {{"Star2", "Star2"}, {"star", "star"}, {"Star", nullptr}, {"", "star"}};
    for (const auto& c : cases) {
        const engine::SpritePtr sprite = game::SpriteMgr::LoadSprite({"Icons/sheet", c.spriteName});
        if (!c.found) {
            EXPECT_EQ(sprite, nullptr) << c.spriteName;
            continue;
        }
        ASSERT_NE(sprite, nullptr) << c.spriteName;
        EXPECT_EQ(sprite->name, c.found);
    }
}

}  // namespace
