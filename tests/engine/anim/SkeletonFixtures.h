// Small skeletons shared by the animation tests, written out so expected values can be worked by hand.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonJson.h"
#include "engine/render/Sprite.h"

namespace engine::test {

// "b" has a non-trivial setup pose so relative keys are visible; "w" is at rest for rotation checks.
inline const char* kPoseSkeleton = R"({
  "name": "pose",
  "bones": [
    {"name": "root"},
    {"name": "b", "parent": "root", "x": 1, "y": 2, "rotation": 10, "scaleX": 2, "scaleY": 1},
    {"name": "w", "parent": "root"}
  ],
  "slots": [
    {"name": "s", "bone": "b", "attachment": "a", "color": "ffffff80",
     "attachments": {"a": {"sprite": "a"}, "b": {"sprite": "b"}}}
  ],
  "animations": {
    "lin": {"bones": {"b": {
      "rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}],
      "translate": [{"time": 0, "value": [0, 0]}, {"time": 2, "value": [10, -4]}],
      "scale": [{"time": 0, "value": [1, 1]}, {"time": 1, "value": [2, 3]}]}}},
    "step": {"bones": {"b": {
      "rotate": [{"time": 0, "value": 0, "interpolation": "stepped"}, {"time": 1, "value": 90}]}}},
    "wrap": {"bones": {"w": {
      "rotate": [{"time": 0, "value": 350}, {"time": 1, "value": 10}]}}},
    "late": {"bones": {"b": {
      "rotate": [{"time": 0.5, "value": 30}, {"time": 1, "value": 60}]}}},
    "padded": {"duration": 4, "bones": {"b": {
      "rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}}},
    "look": {"slots": {"s": {
      "color": [{"time": 0, "value": "ff000000"}, {"time": 1, "value": "0000ffff"}],
      "attachment": [{"time": 0, "value": "b"}, {"time": 0.5, "value": null}]}}},
    "wave": {"bones": {"w": {"rotate": [{"time": 0, "value": 45}]}}}
  }
})";

// Two bones in a chain: "arm" sits 100 along the root's x axis and is turned a quarter.
inline const char* kChainSkeleton = R"({
  "bones": [
    {"name": "root", "x": 10},
    {"name": "arm", "parent": "root", "x": 100, "rotation": 90, "length": 20}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body",
     "attachments": {"body": {"sprite": "sheet/body", "width": 40, "height": 20}}},
    {"name": "arm", "bone": "arm", "attachment": "arm", "color": "ff000080",
     "attachments": {"arm": {"sprite": "sheet/arm", "width": 20, "height": 10, "pivot": [0, 0]}}},
    {"name": "hat", "bone": "arm", "attachment": "hat",
     "attachments": {"hat": {"sprite": "other/hat", "x": 5, "y": 0, "rotation": 90}}}
  ]
})";

// Parses the text into shared, read-only data, the form that Skeleton and AnimationState are built
// from. The file name is kept in the data and appears in messages, so tests that check a message
// pass their own. A faulty text throws ContentError out of this call.
inline std::shared_ptr<const SkeletonData> LoadSkeleton(const char* text,
                                                        const std::string& fileName = "test.json") {
    return std::make_shared<const SkeletonData>(ParseSkeleton(text, fileName));
}

// Two textures: "sheet/..." sprites share a 100 x 50 sheet, "other/..." sit on their own 8 x 4 image.
class TestSprites {
  public:
    // Gives the textures a size but no pixels, which is enough for tests that compare positions on
    // the sheet. For example "sheet/arm" at {50, 10, 20, 10} on the 100 x 50 sheet covers 0.5 to
    // 0.7 of the width and 0.2 to 0.4 of the height, while "other/hat" fills its whole image.
    // Changing a size or a rect changes these fractions for every test that relies on them.
    TestSprites() {
        sheet_->width = 100;
        sheet_->height = 50;
        other_->width = 8;
        other_->height = 4;
        Add("sheet/body", sheet_, {0, 0, 40, 20});
        Add("sheet/arm", sheet_, {50, 10, 20, 10});
        Add("other/hat", other_, {0, 0, 8, 4});
        // Names used by slot "s" of kPoseSkeleton; the others belong to kChainSkeleton.
        Add("a", sheet_, {0, 0, 10, 10});
        Add("b", sheet_, {10, 0, 10, 10});
    }

    // The returned function keeps a pointer to this object and looks names up at call time, so the
    // object must outlive it and must not be moved meanwhile. An unknown path gives null, which
    // lets a test try a missing sprite.
    SpriteResolver Resolver() const {
        return [this](const std::string& path) -> SpritePtr {
            auto it = sprites_.find(path);
            return it == sprites_.end() ? nullptr : it->second;
        };
    }

    // The same pointer the "sheet/..." sprites hold, so a test can tell by comparing pointers
    // which texture was used.
    const std::shared_ptr<Texture>& sheet() const { return sheet_; }
    const std::shared_ptr<Texture>& other() const { return other_; }

  private:
    // Sprites added with the same texture share it and do not copy it. Adding a name a second time
    // replaces the earlier sprite.
    void Add(const std::string& name, const std::shared_ptr<Texture>& texture, Rect rect) {
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = texture;
        sprite->name = name;
        sprite->rect = rect;
        sprites_[name] = sprite;
    }

    // Created by its initialiser, before the constructor body sets its size and hands it to the
    // sprites.
    std::shared_ptr<Texture> sheet_ = std::make_shared<Texture>();
    std::shared_ptr<Texture> other_ = std::make_shared<Texture>();
    std::map<std::string, SpritePtr> sprites_;
};

}  // namespace engine::test
