// A screen's images decoded on a worker before the screen is built: what LoadTexture hands out then
// is what it would have decoded itself, and an image the worker could not decode still gets its
// warning and its null when it is asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/render/PngWriter.h"
#include "engine/resources/Resources.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

class ImagePrefetch : public testing::Test {
  protected:
    testing_support::TempFolder dir;

    void SetUp() override {
        std::filesystem::create_directories(dir / "Art");
        for (int k = 0; k < 2; ++k) {
            std::vector<uint8_t> rgba(3 * 2 * 4);
            for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 11 + k * 100);
            ASSERT_TRUE(WritePng((dir / ("Art/pic" + std::to_string(k) + ".png")).string(), 3, 2, rgba));
        }
        testing_support::WriteFile(dir / "Art/broken.png", "not a png");
        // The sprites sit at several depths, and one is missing.
        testing_support::WriteFile(dir / "Screen.json", R"({"name": "Screen",
            "components": [{"type": "Image", "sprite": "Art/pic0"}],
            "children": [{"name": "a", "children": [{"name": "b", "components": [
                {"type": "Image", "sprite": "Art/pic1"}, {"type": "Image", "sprite": "Art/broken"},
                {"type": "Image", "sprite": "Art/missing"}]}]}]})");
        Resources::Instance().SetRoots({dir.path()});
    }
    void TearDown() override {
        Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
    }
};

TEST_F(ImagePrefetch, TexturesDecodedAheadAreTheOnesLoadTextureWouldMake) {
    std::vector<std::shared_ptr<Texture>> direct;
    for (const char* name : {"Art/pic0", "Art/pic1"})
        direct.push_back(Resources::Instance().LoadTexture(name));
    Resources::Instance().SetRoots({dir.path()});  // a fresh cache

    Resources::Instance().PrefetchTemplateImages("Screen");
    Resources::Instance().PrefetchTemplateImages("Screen");  // asking twice starts nothing more
    for (int k = 0; k < 2; ++k) {
        const std::string name = "Art/pic" + std::to_string(k);
        SCOPED_TRACE(name);
        const std::shared_ptr<Texture> ahead = Resources::Instance().LoadTexture(name);
        ASSERT_TRUE(ahead && direct[k]);
        EXPECT_EQ(ahead->rgba, direct[k]->rgba);
        EXPECT_EQ(ahead->width, 3);
        EXPECT_EQ(ahead->name, name);
        EXPECT_TRUE(ahead->reloadable);
        EXPECT_EQ(Resources::Instance().LoadTexture(name), ahead);  // then cached as usual
    }
    EXPECT_EQ(Resources::Instance().LoadTexture("Art/broken"), nullptr);
    EXPECT_EQ(Resources::Instance().LoadTexture("Art/missing"), nullptr);
}

TEST_F(ImagePrefetch, ATemplateThatIsMissingOrNotJsonPrefetchesNothing) {
    testing_support::WriteFile(dir / "Bad.json", "{ not json");
    Resources::Instance().PrefetchTemplateImages("Bad");
    Resources::Instance().PrefetchTemplateImages("Nowhere");
    EXPECT_NE(Resources::Instance().LoadTexture("Art/pic0"), nullptr);
}

}  // namespace
}  // namespace engine
