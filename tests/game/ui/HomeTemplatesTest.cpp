// The packaged templates of the home screen and the Basic mode popups: every child the code looks up
// by name is there with the component it is used through, and captions are big enough to read on
// a phone held upright.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneSearch.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/BeatMode.h"
#include "game/core/GameComponents.h"
#include "game/ui/ItemBackground.h"
#include "game/ui/PopupChooseBackground.h"
#include "game/ui/PopupSetting.h"
#include "game/ui/PopupTutorial.h"
#include "game/ui/PopupTutorialAudition.h"
#include "game/ui/UIHome.h"

namespace {

using engine::GameObject;

// Inspects templates as they are loaded, without instantiating them, so no world is needed and the
// values seen are the packaged ones. Component types are registered in SetUp, before the first
// load, because the tests look components up by their C++ type.
class HomeTemplates : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::RegisterEngineComponents();
        game::RegisterGameComponents();
        engine::Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
    }
    static const GameObject& Load(const std::string& path) {
        const GameObject* loaded = engine::Resources::Instance().LoadTemplate(path);
        // Throws because the fatal gtest assertions cannot be used in a function that returns a
        // value. GoogleTest reports the exception as a failure of the running test, and the
        // message names the path.
        if (!loaded) throw std::runtime_error("no packaged template " + path);
        return *loaded;
    }
    static const GameObject* Below(const GameObject& parent, const std::string& name) {
        return engine::FindBelow(parent, name);
    }
    // The fatal assertion leaves only this helper, so a missing child is reported without a null
    // dereference and the caller goes on to its next button. `path` serves only the failure
    // message.
    template <class T>
    static void ExpectChildWith(const GameObject& root, const std::string& name, const std::string& path) {
        const GameObject* child = Below(root, name);
        ASSERT_NE(child, nullptr) << path << " has no \"" << name << "\"";
        EXPECT_NE(child->GetComponent<T>(), nullptr) << path << ": \"" << name << "\" lacks its component";
    }
};

// Each lambda captures nothing and so converts to a plain function pointer; this lets one table
// hold checks for different panel types. A button added to a panel's code look-ups belongs in its
// row here.
TEST_F(HomeTemplates, EveryPanelCarriesItsComponentAndTheButtonsItsCodeLooksUp) {
    struct Case {
        const char* path;
        bool (*hasPanel)(const GameObject&);
        std::vector<const char*> buttons;
    };
    const Case cases[] = {
        {"UI/UIHome",
         [](const GameObject& o) { return o.GetComponent<game::UIHome>() != nullptr; },
         {"bt_setting", "bt_rate", "bt_audition", "bt_snakegame"}},
        {"UI/PopupSetting",
         [](const GameObject& o) { return o.GetComponent<game::PopupSetting>() != nullptr; },
         {"bt_music", "bt_sound", "bt_close", "bt_home"}},
        {"UI/PopupTutorial",
         [](const GameObject& o) { return o.GetComponent<game::PopupTutorial>() != nullptr; },
         {"bt_close"}},
        {"UI/PopupTutorialAudition",
         [](const GameObject& o) { return o.GetComponent<game::PopupTutorialAudition>() != nullptr; },
         {"bt_close"}},
        {"UI/PopupChooseBackground",
         [](const GameObject& o) { return o.GetComponent<game::PopupChooseBackground>() != nullptr; },
         {"bt_close"}},
    };
    for (const Case& c : cases) {
        const GameObject& panel = Load(c.path);
        EXPECT_TRUE(c.hasPanel(panel)) << c.path;
        // A panel without a rect could not be laid out on a canvas, even if its component were
        // present.
        EXPECT_NE(panel.transform().rect(), nullptr) << c.path << " is not a UI object";
        for (const char* button : c.buttons) ExpectChildWith<engine::Button>(panel, button, c.path);
    }
}

// Themes are matched by position as well as by name: child 0 must carry the first enum name, child
// 1 the second, and so on. Reordering the enum without the template, or the reverse, fails here.
TEST_F(HomeTemplates, TheHomeScreenHasOneThemeButtonPerThemeNamedAfterItAndAFooter) {
    const GameObject& home = Load("UI/UIHome");
    const GameObject* modes = Below(home, "containMode");
    ASSERT_NE(modes, nullptr);
    // Equal counts are required before the loop, as they keep child(i++) within range and rule out
    // extra children behind the last theme.
    ASSERT_EQ(modes->childCount(), std::size(VondelFramework::EnumNames<game::BeatMode>::list));
    size_t i = 0;
    for (const auto& entry : VondelFramework::EnumNames<game::BeatMode>::list) {
        const GameObject* theme = modes->child(i++);
        EXPECT_EQ(theme->name(), entry.name);
        EXPECT_NE(theme->GetComponent<engine::Button>(), nullptr) << entry.name;
        EXPECT_NE(Below(*theme, "pic"), nullptr) << entry.name << " has no place for its picture";
    }
    EXPECT_NE(Below(home, "footer"), nullptr);
}

// The mark is checked by its own active flag in the template, which is the state a new popup
// begins with before code changes it.
TEST_F(HomeTemplates, SwitchesCarryAnOffMarkThatStartsHidden) {
    const GameObject& setting = Load("UI/PopupSetting");
    for (const char* name : {"bt_music", "bt_sound"}) {
        const GameObject* off = Below(*Below(setting, name), "off");
        ASSERT_NE(off, nullptr) << name;
        EXPECT_FALSE(off->activeSelf()) << name;
    }
}

// The item is loaded through the path constant the popup itself exposes, so moving the prefab
// without changing the constant is noticed. "selected" and "lock" only have to exist; "iconBg"
// must also carry an Image.
TEST_F(HomeTemplates, TheBackgroundItemIsAButtonWithItsPictureMarkAndLock) {
    const GameObject& item = Load(game::PopupChooseBackground::kItemBgPrefabPath);
    EXPECT_NE(item.GetComponent<engine::Button>(), nullptr);
    EXPECT_NE(item.GetComponent<game::ItemBackground>(), nullptr);
    ExpectChildWith<engine::Image>(item, "iconBg", "UI/itemBgPrefab");
    for (const char* name : {"selected", "lock"}) ASSERT_NE(Below(item, name), nullptr) << name;
    EXPECT_NE(Below(Load("UI/PopupChooseBackground"), "containBgs"), nullptr);
}

TEST_F(HomeTemplates, EveryCaptionIsReadableOnAnUprightPhone) {
    for (const char* path : {"UI/UIHome", "UI/PopupSetting", "UI/PopupTutorial", "UI/PopupTutorialAudition",
                             "UI/PopupChooseBackground", "UI/itemBgPrefab"}) {
        std::vector<engine::Text*> texts;
        Load(path).GetComponentsInChildren(texts, true);
        // Without this check a template that lost its captions would pass, since the loop below
        // would have nothing to compare.
        EXPECT_FALSE(texts.empty()) << path;
        for (const engine::Text* text : texts)
            EXPECT_GE(text->fontSize, 48) << path << ": \"" << text->gameObject()->name() << "\"";
    }
}

}  // namespace
