// The snake's templates at the paths PrefabConfig names: the head and the body parts stand on one
// cell and have a picture for each way they can face, a body part holds its singer under
// "containBeat" and the four markers "Up", "Down", "Left", "Right" under "trPoints", and a food has
// the "iconBeat" renderer the board gives the beat's icon.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "game/content/PackagedContent.h"
#include "game/data/PrefabConfig.h"
#include "game/data/PrefabName.h"
#include "game/stage/SlotBeatController.h"

namespace game {
namespace {

class SnakePartsTest : public ::testing::Test {
  protected:
    void SetUp() override { content::UsePackagedContent(); }
    void TearDown() override { engine::Resources::Instance().ClearCache(); }

    static const engine::GameObject& Load(PrefabName name) {
        for (const PrefabConfig::Row& row : PrefabConfig::PrefabPath())
            if (row.first == EnumKey(name)) {
                const engine::GameObject* loaded = engine::Resources::Instance().LoadTemplate(row.second);
                if (!loaded) throw std::runtime_error("no template at " + row.second);
                return *loaded;
            }
        throw std::runtime_error("no PrefabConfig row for " + EnumKey(name).text());
    }
};

const engine::GameObject* DirectChild(const engine::GameObject& parent, const std::string& name) {
    for (size_t i = 0; i < parent.childCount(); ++i)
        if (parent.child(i)->name() == name) return parent.child(i);
    return nullptr;
}

// One cell of the board is one world unit.
void ExpectOneCellSprite(const engine::SpritePtr& sprite, const std::string& what) {
    ASSERT_NE(sprite, nullptr) << what;
    EXPECT_FLOAT_EQ(sprite->worldSize().x, 1.0f) << what;
    EXPECT_FLOAT_EQ(sprite->worldSize().y, 1.0f) << what;
}

TEST_F(SnakePartsTest, HeadAndBodyStandOnOneCellWithAPictureForEveryDirection) {
    for (auto [name, part] : {std::pair{PrefabName::HeadSnake, "head"}, {PrefabName::BodySnake, "body"}}) {
        const engine::GameObject& object = Load(name);
        const engine::SpriteRenderer* renderer = object.GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(renderer, nullptr) << part;
        ExpectOneCellSprite(renderer->sprite, part);
        for (const char* direction : {"up", "down", "left", "right"}) {
            const std::string path = std::string("Snake/Parts/") + part + "_" + direction;
            ExpectOneCellSprite(engine::Resources::Instance().LoadSprite(path), path);
        }
    }
}

TEST_F(SnakePartsTest, BodyHoldsItsSingerAndTheFourMarkers) {
    const engine::GameObject& body = Load(PrefabName::BodySnake);
    const engine::GameObject* containBeat = DirectChild(body, "containBeat");
    ASSERT_NE(containBeat, nullptr);
    EXPECT_NE(containBeat->GetComponentInChildren<SlotBeatController>(true), nullptr) << "a singer slot";
    const engine::GameObject* points = DirectChild(body, "trPoints");
    ASSERT_NE(points, nullptr);
    for (const char* direction : {"Up", "Down", "Left", "Right"}) {
        const engine::GameObject* marker = DirectChild(*points, direction);
        ASSERT_NE(marker, nullptr) << direction;
        // The singer stays on its own part: a marker within the cell.
        const engine::Vec3 p = marker->transform().localPosition();
        EXPECT_LE(std::abs(p.x), 0.5f) << direction;
        EXPECT_LE(std::abs(p.y), 0.5f) << direction;
    }
    const engine::GameObject& head = Load(PrefabName::HeadSnake);
    EXPECT_EQ(DirectChild(head, "containBeat"), nullptr) << "the head does not sing";

    // Singers stand over every body part but under the head, which must stay in sight to steer.
    const engine::SortingGroup* singers = containBeat->GetComponent<engine::SortingGroup>();
    ASSERT_NE(singers, nullptr);
    EXPECT_GT(singers->sortingOrder, body.GetComponent<engine::SpriteRenderer>()->sortingOrder);
    EXPECT_LT(singers->sortingOrder, head.GetComponent<engine::SpriteRenderer>()->sortingOrder);
}

TEST_F(SnakePartsTest, FoodHasTheIconRendererDrawnOverItsPlate) {
    const engine::GameObject& food = Load(PrefabName::FoodSnake);
    const engine::SpriteRenderer* plate = food.GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(plate, nullptr);
    ASSERT_NE(plate->sprite, nullptr);
    const engine::GameObject* icon = DirectChild(food, "iconBeat");
    ASSERT_NE(icon, nullptr);
    const engine::SpriteRenderer* iconRenderer = icon->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(iconRenderer, nullptr);
    EXPECT_GT(iconRenderer->sortingOrder, plate->sortingOrder);
}

}  // namespace
}  // namespace game
