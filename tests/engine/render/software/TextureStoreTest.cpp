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

}  // namespace
}  // namespace engine::raster
