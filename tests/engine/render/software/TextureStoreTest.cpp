#include <gtest/gtest.h>

#include "engine/render/RenderTestSupport.h"
#include "engine/render/software/TextureStore.h"

namespace engine::raster {
namespace {

TEST(TextureStoreTest, CopyGoesWithItsTextureOrWhenLeftUnused) {
    TextureStore store;
    std::shared_ptr<const Texture> kept = test::SolidTexture(2, 2, {255, 0, 0, 255});
    std::shared_ptr<const Texture> dropped = test::SolidTexture(2, 2, {0, 255, 0, 128});
    ASSERT_NE(store.Get(kept, 1), nullptr);
    const RasterTexture* copy = store.Get(dropped, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->row(0)[0], PackPixel(0, 128, 0, 128));  // stored premultiplied
    dropped.reset();
    store.Evict(2, 10);
    EXPECT_EQ(store.size(), 1u);
    store.Evict(20, 10);
    EXPECT_EQ(store.size(), 0u);
}

TEST(TextureStoreTest, TextureWithoutPixelsHasNoCopy) {
    TextureStore store;
    auto broken = std::make_shared<Texture>();
    broken->width = broken->height = 8;
    EXPECT_EQ(store.Get(broken, 1), nullptr);
}

// A packaged image whose pixels the store may drop, and a reloader that counts its decodes.
struct ReloadFixture {
    std::shared_ptr<Texture> texture = test::SolidTexture(4, 2, {255, 0, 0, 255});
    std::vector<uint8_t> onDisk = texture->rgba;  // what decoding the file again gives
    int reloads = 0;
    TextureStore store;

    ReloadFixture() {
        texture->reloadable = true;
        store.SetPixelReloader([this](const Texture&) {
            ++reloads;
            return onDisk;
        });
    }
};

TEST(TextureStoreTest, ReloadableTextureGivesUpItsPixelsAndIsDecodedForALaterCopy) {
    ReloadFixture f;
    ASSERT_NE(f.store.Get(f.texture, 1), nullptr);
    EXPECT_TRUE(f.texture->rgba.empty()) << "the store's copy is the only one kept";
    EXPECT_EQ(f.reloads, 0);
    f.store.Evict(5000, 10);
    EXPECT_EQ(f.store.size(), 1u) << "not dropped by age: remaking it costs a decode";

    // A new revision without new pixels, then the other resolution: each decodes the file once.
    f.onDisk = test::SolidTexture(4, 2, {0, 0, 255, 255})->rgba;
    ++f.texture->revision;
    const RasterTexture* copy = f.store.Get(f.texture, 5001);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->row(0)[0], PackPixel(0, 0, 255, 255));
    f.store.SetHalfResolution(true);
    copy = f.store.Get(f.texture, 5002);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->width(), 2);
    EXPECT_EQ(copy->height(), 1);
    f.store.Get(f.texture, 5003);
    EXPECT_EQ(f.reloads, 2);

    // Without a reloader nothing is dropped.
    TextureStore plain;
    auto kept = test::SolidTexture(2, 2, {1, 2, 3, 255});
    kept->reloadable = true;
    plain.Get(kept, 1);
    EXPECT_EQ(kept->rgba.size(), 16u);
}

TEST(TextureStoreTest, FailedReloadDrawsNothingAndIsNotRetriedEachFrame) {
    ReloadFixture f;
    ASSERT_NE(f.store.Get(f.texture, 1), nullptr);
    f.onDisk.clear();  // the file went away

    // The other resolution fails: the copy already made is still the right image.
    f.store.SetHalfResolution(true);
    const RasterTexture* copy = f.store.Get(f.texture, 2);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->width(), 4);

    ++f.texture->revision;  // a changed image that cannot be had: nothing to draw
    EXPECT_EQ(f.store.Get(f.texture, 3), nullptr);
    EXPECT_EQ(f.store.Get(f.texture, 4), nullptr);
    EXPECT_EQ(f.reloads, 2);
}

}  // namespace
}  // namespace engine::raster
