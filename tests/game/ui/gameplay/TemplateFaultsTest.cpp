// A gameplay screen or palette button template that lacks a part it must have is reported as a
// content error naming the template and the part, and the screen stays inert instead of crashing.
#include <gtest/gtest.h>

#include <fstream>

#include "../PanelTestWorld.h"
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "game/data/PrefsMgr.h"
#include "game/ui/UIGameplay.h"

namespace game {
namespace {

using nlohmann::json;

// The node named `name` anywhere below `node`, with the array holding it.
json* FindNode(json& node, const std::string& name, json** parentList = nullptr) {
    // A leaf has no children key. Testing for it first matters because operator[] on a non-const
    // json object would insert a null entry and so alter the template being searched.
    if (!node.contains("children")) return nullptr;
    for (json& child : node["children"]) {
        if (child.value("name", "") == name) {
            if (parentList) *parentList = &node["children"];
            return &child;
        }
        // Depth first: a child is compared by name before its own subtree is entered, and the
        // first match wins. The root passed in is not compared itself.
        if (json* found = FindNode(child, name, parentList)) return found;
    }
    return nullptr;
}

// Reads a template straight from the assets folder, past any damaged copy in the test's own
// folder. A missing or malformed file makes parse throw, which fails the test.
json Packaged(const std::string& path) {
    std::ifstream in(std::string(BEATSTAGE_ASSETS_DIR) + "/" + path + ".json");
    return json::parse(in);
}

// The panel world with a settings store of its own, which the screen reads on its first frame.
class GameplayTemplateFaults : public panel_testing::PanelTestWorld {
  protected:
    engine::SettingsStore store;
    void SetUp() override {
        PanelTestWorld::SetUp();
        store.Open(dir.path() / "settings.db");
        PrefsMgr::UseStore(&store);
    }
    void TearDown() override {
        // PrefsMgr was handed the address of a fixture member, so it gets null before that member
        // is destroyed.
        PrefsMgr::UseStore(nullptr);
        PanelTestWorld::TearDown();
    }
};

TEST_F(GameplayTemplateFaults, AMissingPartNamesTheTemplateAndThePart) {
    struct Case {
        const char* what;
        const char* file;
        std::function<void(json&)> damage;
        std::vector<std::string> expected;
    };
    auto remove = [](const std::string& name) {
        // The name is captured by value because this closure runs after the outer lambda's
        // parameter is gone.
        return [name](json& root) {
            json* list = nullptr;
            json* node = FindNode(root, name, &list);
            ASSERT_NE(node, nullptr) << name;
            // std::find compares by value, yet it lands on this very node: FindNode returned the
            // first child of that name in the list, and an equal element would need the same name.
            list->erase(std::find(list->begin(), list->end(), *node));
        };
    };
    const std::vector<Case> cases = {
        {"a button without its in-use mark", "UI/bt_beat", remove("off"), {"UI/bt_beat", "'off'"}},
        {"a button without its lock badge", "UI/bt_beat", remove("ads"), {"UI/bt_beat", "'ads'"}},
        {"a screen without its settings button",
         "UI/UIGameplay",
         remove("bt_setting"),
         {"UI/UIGameplay", "'bt_setting'"}},
        {"a slot menu without its remove button",
         "UI/UIGameplay",
         remove("bt_closemenu"),
         {"UI/UIGameplay", "'bt_closemenu'"}},
        {"a drag image that is no picture",
         "UI/UIGameplay",
         [](json& root) { FindNode(root, "beatDraging")->erase("components"); },
         {"'beatDraging'", "Image"}},
        {"the auto-play ring one level too deep",
         "UI/UIGameplay",
         [](json& root) {
             json* list = nullptr;
             // The ring is copied before the erase, which invalidates pointers into the list. The
             // copy then becomes the sole child of bt_auto's first child, so the name still exists
             // in the template but in the wrong place.
             json ring = *FindNode(root, "rotate", &list);
             list->erase(std::find(list->begin(), list->end(), ring));
             (*FindNode(root, "bt_auto", nullptr))["children"][0]["children"] = json::array({ring});
         },
         {"UI/UIGameplay", "'rotate'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Resources::Instance().SetRoots({dir.path(), BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
        json damaged = Packaged(c.file);
        c.damage(damaged);
        WriteText(std::string(c.file) + ".json", damaged.dump());
        // Pooled objects, the old popup manager and the world's objects go before a new manager is
        // made, so the panel is built from the damaged file and not from what an earlier case
        // left.
        VondelFramework::SimplePool::Clear();
        popupMgr.reset();
        world.DestroyAll();
        MakePopupMgr();

        engine::log::Capture log;
        engine::GameObject* panel = popupMgr->ShowPopup(UIName::UIGameplay, CanvasType::CanvasGameplay);
        world.Step(0.1);  // the first frame of an inert screen does nothing either
        ASSERT_NE(panel, nullptr);
        for (const std::string& text : c.expected)
            EXPECT_TRUE(log.Contains(text)) << text << "\n" << log.text();
        // Without this the damaged bt_beat of the second case would still lie in the first root
        // while the third case tests UIGameplay.
        std::filesystem::remove(dir.path() / (std::string(c.file) + ".json"));
    }
}

TEST_F(GameplayTemplateFaults, ThePackagedTemplatesHaveEveryPart) {
    engine::Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
    MakePopupMgr();
    engine::log::Capture log;
    engine::GameObject* panel = popupMgr->ShowPopup(UIName::UIGameplay, CanvasType::CanvasGameplay);
    world.Step(0.1);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(log.Contains("failed")) << log.text();
    auto* screen = panel->GetComponent<UIGameplay>();
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(screen->goMenuOption, nullptr);
    EXPECT_FALSE(screen->goMenuOption->activeSelf());
    EXPECT_NE(screen->btBeatPrefab, nullptr);
}

}  // namespace
}  // namespace game
