// A frame is still only when it draws exactly what the last one drew: any change of geometry,
// colour, texture or texture contents, or an invalidation, makes the window draw it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/render/StillFrame.h"

namespace engine {
namespace {

// Two by two texels at four bytes each make the 16 bytes, all opaque white. Each call returns a
// separate object with equal contents, which the "another texture" case relies on.
std::shared_ptr<Texture> MakeTexture() {
    auto t = std::make_shared<Texture>();
    t->width = t->height = 2;
    t->rgba.assign(16, 255);
    return t;
}

// The list is built afresh on each call, so two equal scenes are different DrawList objects and
// have to be recognised by what they contain.
DrawList Scene(const std::shared_ptr<Texture>& texture, float x, Color tint) {
    DrawList list;
    list.AddSolidRect({0, 0, 100, 100}, Color::Black());
    Sprite sprite;
    sprite.texture = texture;
    sprite.rect = {0, 0, 2, 2};
    list.AddImage(Rect{x, 10, 20, 20}, &sprite, tint);
    return list;
}

TEST(StillFrame, OnlyAnIdenticalFrameIsStill) {
    struct Case {
        const char* change;
        std::function<void(std::shared_ptr<Texture>&, float&, Color&)> apply;
    };
    // The last case raises the revision without touching the bytes, so the revision alone must
    // count as a change.
    const Case cases[] = {
        {"a moved image", [](auto&, float& x, Color&) { x += 0.5f; }},
        {"a new tint", [](auto&, float&, Color& tint) { tint.a = 0.5f; }},
        {"another texture", [](std::shared_ptr<Texture>& t, float&, Color&) { t = MakeTexture(); }},
        {"new pixels in the same texture",
         [](std::shared_ptr<Texture>& t, float&, Color&) { ++t->revision; }},
    };
    for (const Case& c : cases) {
        std::shared_ptr<Texture> texture = MakeTexture();
        float x = 10;
        Color tint = Color::White();
        StillFrame still;
        EXPECT_FALSE(still.Same(Scene(texture, x, tint))) << "the first frame is always drawn";
        EXPECT_TRUE(still.Same(Scene(texture, x, tint))) << c.change;
        // After the change the first comparison fails and the second succeeds, so a differing
        // frame becomes the one that the next is compared with. Invalidate then forces a redraw
        // although the scene is the same.
        c.apply(texture, x, tint);
        EXPECT_FALSE(still.Same(Scene(texture, x, tint))) << c.change;
        EXPECT_TRUE(still.Same(Scene(texture, x, tint))) << c.change << ", then still again";
        still.Invalidate();
        EXPECT_FALSE(still.Same(Scene(texture, x, tint))) << c.change << ", after an invalidation";
    }
}

}  // namespace
}  // namespace engine
