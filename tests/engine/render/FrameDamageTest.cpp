// The damage between two frames must hold every pixel that can differ (else the kept frame shows
// stale art) and little more (else a menu whose small pictures move is drawn in full).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/FrameDamage.h"

namespace engine {
namespace {

// Used both for the background in Frame and for the size given to DamagedAreas. The two must agree
// for the share of the frame to be right.
constexpr int kW = 400, kH = 800;

struct Item {
    Rect rect;
    Color color = Color::White();
    std::optional<Rect> clip = std::nullopt;
    int art = 0;  // which texture: images of one texture in a row merge into one command
};

// 2 x 2 texels of 4 bytes make the 16 bytes, all 255: opaque white, so the item's colour alone
// sets the tint.
std::shared_ptr<Texture> MakeTexture() {
    auto t = std::make_shared<Texture>();
    t->width = t->height = 2;
    t->rgba.assign(16, 255);
    return t;
}

// A solid background, then one image per item.
DrawList Frame(const std::vector<Item>& items) {
    // Static, so that the before and after frames refer to the same texture objects. Textures made
    // anew on each call would make unchanged images look different.
    static const std::shared_ptr<Texture> textures[] = {MakeTexture(), MakeTexture(), MakeTexture(),
                                                        MakeTexture()};
    DrawList list;
    list.AddSolidRect({0, 0, kW, kH}, Color::Black());
    for (const Item& item : items) {
        Sprite sprite;
        sprite.texture = textures[item.art % 4];
        sprite.rect = {0, 0, 2, 2};
        // Pushed and popped around one image, so an item's clip never reaches the next item.
        if (item.clip) list.PushClip(*item.clip);
        list.AddImage(item.rect, &sprite, item.color);
        if (item.clip) list.PopClip();
    }
    return list;
}

// One single area has to contain r. Two areas that cover it only together do not count, while
// touching edges do.
bool Holds(const std::vector<Rect>& areas, const Rect& r) {
    for (const Rect& a : areas)
        if (a.x <= r.x && a.y <= r.y && a.x + a.w >= r.x + r.w && a.y + a.h >= r.y + r.h) return true;
    return false;
}

// Overlaps are counted twice, so areas that cover the same pixels repeatedly also run into a
// case's limit.
float Area(const std::vector<Rect>& areas) {
    float sum = 0;
    for (const Rect& a : areas) sum += a.w * a.h;
    return sum;
}

TEST(FrameDamage, ChangesDamageWhereTheyWereAndWhereTheyAreAndNothingElse) {
    const std::vector<Item> base = {{{10, 10, 40, 40}, Color::White(), std::nullopt, 0},
                                    {{200, 300, 40, 40}, Color::White(), std::nullopt, 1},
                                    {{300, 700, 40, 40}, Color::White(), std::nullopt, 2}};
    struct Case {
        const char* change;
        // Takes both frames, because some changes need a common starting point that differs from
        // base, such as a clip present before and after.
        std::function<void(std::vector<Item>& before, std::vector<Item>& after)> apply;
        std::vector<Rect> mustHold;
        // The limits leave room for 5 units on each side: a 40 x 40 image may cost 50 * 50. The
        // move by 20 spans 60 x 40 with both positions, hence 70 * 50.
        float maxArea;  // margins included
    };
    const Case cases[] = {
        {"nothing", [](auto&, auto&) {}, {}, 0},
        {"a moved image",
         [](auto&, auto& after) { after[1].rect.x += 20; },
         {{200, 300, 40, 40}, {220, 300, 40, 40}},
         70 * 50},
        {"a new tint", [](auto&, auto& after) { after[2].color.a = 0.5f; }, {{300, 700, 40, 40}}, 50 * 50},
        {"an image added in the middle",
         [](auto&, auto& after) {
             // Inserting at index 1 shifts the later images by one place. They did not change
             // themselves, so the small limit fails if they are reported as damage.
             after.insert(after.begin() + 1, Item{{100, 100, 20, 20}, Color::White(), std::nullopt, 3});
         },
         {{100, 100, 20, 20}},
         30 * 30},
        {"an image taken away",
         [](auto&, auto& after) { after.erase(after.begin()); },
         {{10, 10, 40, 40}},
         50 * 50},
        {"a clipped image moving inside its clip",
         [](auto& before, auto& after) {
             // The clip cuts the image at (10, 10) down to 20 x 20. Only that visible part can
             // change, although the image itself reaches to 50.
             before[0].clip = after[0].clip = Rect{0, 0, 30, 30};
             after[0].rect.y += 5;
         },
         {{10, 10, 20, 20}},
         40 * 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        std::vector<Item> before = base, after = base;
        c.apply(before, after);
        const auto areas = DamagedAreas(Frame(before), Frame(after), kW, kH);
        // An empty optional asks for a full redraw, while an empty list means that nothing
        // changed. These small changes must never cause the former.
        ASSERT_TRUE(areas.has_value());
        for (const Rect& r : c.mustHold) EXPECT_TRUE(Holds(*areas, r));
        EXPECT_LE(Area(*areas), c.maxArea);
        // Rectangles without area would also add up to 0, so the unchanged case asks for an empty
        // list as well.
        if (c.maxArea == 0) {
            EXPECT_TRUE(areas->empty());
        }
    }
}

TEST(FrameDamage, ManyOrLargeChangesRedrawTheWholeFrameOrOneBound) {
    std::vector<Item> before, after;
    // The 8 x 8 squares step by 12 and 25, so they never touch each other. Each moves up by 2,
    // which gives 30 separate changes, the last ending at y = 745, still inside the frame.
    for (int i = 0; i < 30; ++i) {
        before.push_back({{10.0f + 12 * i, 10.0f + 25 * i, 8, 8}, Color::White(), std::nullopt, i});
        after.push_back({{10.0f + 12 * i, 12.0f + 25 * i, 8, 8}, Color::White(), std::nullopt, i});
    }
    FrameDamageLimits limits;
    limits.maxAreas = 4;
    // The joint bounds are about 356 x 735, over 80% of the frame. A share of 1 lets them through,
    // so that only the limit on the number of areas is at work.
    limits.maxFrameShare = 1;
    const auto merged = DamagedAreas(Frame(before), Frame(after), kW, kH, limits);
    ASSERT_TRUE(merged.has_value());
    ASSERT_EQ(merged->size(), 1u);  // too many areas: their bounds
    for (const Item& item : before) EXPECT_TRUE(Holds(*merged, item.rect));

    const std::vector<Item> small = {{{0, 0, 10, 10}, Color::White(), std::nullopt, 0}};
    const std::vector<Item> large = {{{0, 0, kW, kH * 0.8f}, Color::White(), std::nullopt, 0}};
    // The large image alone covers 400 x 640, or 80% of the frame. With the default limits that is
    // too much to patch, so the answer is a full redraw.
    EXPECT_FALSE(DamagedAreas(Frame(small), Frame(large), kW, kH).has_value());
}

}  // namespace
}  // namespace engine
