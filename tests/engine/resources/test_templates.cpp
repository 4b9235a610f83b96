/*
 * Loads JSON templates from a temporary folder and checks the objects built from them, the error
 * texts for faulty ones, and how resource paths are looked up. The fixture makes a World current,
 * registers the engine's components and points the shared Resources instance at its folder before
 * a test body runs. Tests then write files, load them through Resources and, where the built
 * objects matter, instantiate the result in that World. Loaded templates are cached, so a test
 * that rewrites a file has to clear the cache before loading it again.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

class Templates : public ::testing::Test {
  protected:
    testing_support::TempFolder dir;
    World world;

    void SetUp() override {
        world.MakeCurrent();
        RegisterEngineComponents();
        Resources::Instance().SetRoots({dir.path()});
    }
    // Puts the build's own roots back, because the Resources instance outlives the test and its
    // temporary folder.
    void TearDown() override {
        Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
    }

    // An ofstream does not create folders, so the parents are made first. The stream is a
    // temporary that closes at the end of its statement, so the text is on disk before the caller
    // loads it.
    void Write(const std::string& rel, const std::string& text) {
        auto p = dir.path() / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // Turns a ContentError into its text so that a table of cases can search it. A template that
    // loads, or is missing and gives null, yields "no error", which contains none of the expected
    // fragments and so fails the case.
    std::string ErrorOf(const std::string& path) {
        try {
            Resources::Instance().LoadTemplate(path);
        } catch (const ContentError& e) {
            return e.what();
        }
        return "no error";
    }
};

TEST_F(Templates, BuildsObjectsRectsComponentsAndNestedTemplatesWithOverrides) {
    Write("UI/bt_beat.json", R"({"name":"bt_beat","rect":{"sizeDelta":[200,200]},
        "components":[{"type":"Image","color":"#ff000080","raycastTarget":true},{"type":"Button"}],
        "children":[{"name":"icon","active":false}]})");
    Write("UI/Palette.json", R"({"name":"Palette","rect":{"stretch":true},"children":[
        {"template":"UI/bt_beat","name":"bt_1","rect":{"anchoredPosition":[10,20]}},
        {"template":"UI/bt_beat","name":"bt_2","active":false}]})");

    const GameObject* t = Resources::Instance().LoadTemplate("UI/Palette");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Resources::Instance().LoadTemplate("UI/Palette"), t);  // cached
    GameObject* palette = world.Instantiate(*t);
    ASSERT_EQ(palette->childCount(), 2u);
    GameObject* b1 = palette->child(0);
    EXPECT_EQ(b1->name(), "bt_1");
    // The entry in Palette.json sets only anchoredPosition. Overrides are merged field by field,
    // so the sizeDelta from bt_beat.json has to survive next to it.
    EXPECT_EQ(b1->transform().rect()->anchoredPosition, (Vec2{10, 20}));
    EXPECT_EQ(b1->transform().rect()->sizeDelta, (Vec2{200, 200}));  // kept from the nested template
    ASSERT_NE(b1->GetComponent<Image>(), nullptr);
    // The last two hex digits of #ff000080 are the alpha: 0x80 is 128, so 128/255, about 0.502.
    EXPECT_NEAR(b1->GetComponent<Image>()->color.a, 128 / 255.0f, 1e-6);
    EXPECT_NE(b1->GetComponent<Button>(), nullptr);
    // This inactive flag comes from the nested template's own child, while the one on bt_2 below
    // comes from the entry that refers to the template.
    EXPECT_FALSE(b1->child(0)->activeSelf());
    EXPECT_FALSE(palette->child(1)->activeSelf());
    EXPECT_TRUE(palette->transform().rect()->anchorMax == (Vec2{1, 1}));
}

// Asking for an absent template gives null without throwing, whereas a child entry that refers to
// an absent one is a ContentError, as the fault table below shows.
TEST_F(Templates, AMissingTemplateIsEmptyNotAnError) {
    EXPECT_EQ(Resources::Instance().LoadTemplate("UI/Nothing"), nullptr);
    EXPECT_FALSE(Resources::Instance().LoadText("nothing").has_value());
}

TEST_F(Templates, FaultsNameTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // A syntax fault is reported by line, here the third, where "tru" stands. The other faults
    // that give a place use a JSON path with indices from zero, so the second child "c" is
    // /children/1. The last case has Bad.json naming itself as a child.
    const Case cases[] = {
        {"{\n  \"name\": \"a\",\n  \"active\": tru\n}", "Bad.json:3:"},
        {R"({"active":true})", "Bad.json: at /: an object needs a \"name\""},
        {R"({"name":"a","children":[{"name":"b"},{"name":"c","scale":[1]}]})",
         "at /children/1/scale: expected [x, y]"},
        {R"({"name":"a","components":[{"type":"Hologram"}]})",
         "at /components/0/type: unknown component type 'Hologram'"},
        {R"({"name":"a","components":[{"type":"Image","fillAmount":"full"}]})",
         "at /components/0/fillAmount: expected a number"},
        {R"({"name":"a","components":[{"type":"Image","type2":1}]})",
         "at /components/0/type2: 'Image' has no field 'type2'"},
        {R"({"name":"a","components":[{"type":"Image","fillMethod":"Spiral"}]})", "unknown value 'Spiral'"},
        {R"({"name":"a","components":[{"type":"Image","sprite":"Sprites/none"}]})",
         "no sprite 'Sprites/none'"},
        {R"({"name":"a","colour":[1,1,1]})", "at /colour: unknown key 'colour'"},
        {R"({"name":"a","children":[{"template":"UI/Missing"}]})",
         "at /children/0/template: no template 'UI/Missing'"},
        {R"({"name":"a","children":[{"template":"Bad"}]})", "contains itself"},
    };
    for (const Case& c : cases) {
        // The cases share the name Bad.json, so what was cached for the previous text must go
        // before the new text is loaded.
        Resources::Instance().ClearCache();
        Write("Bad.json", c.text);
        std::string error = ErrorOf("Bad");
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << "\n  gave: " << error;
        EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
    }
}

TEST_F(Templates, PathsCannotLeaveTheResourceRoots) {
    Write("inside.txt", "ok");
    EXPECT_EQ(Resources::Instance().LoadText("inside").value_or(""), "ok");
    EXPECT_FALSE(Resources::Instance().LoadText("../outside").has_value());
    EXPECT_FALSE(Resources::Instance().LoadText("/etc/hostname").has_value());
}

TEST_F(Templates, RootsAreSearchedInOrderSoGeneratedFilesWinOverAuthoredOnes) {
    testing_support::TempFolder generated;
    // The fixture's folder, where Write puts its files, becomes the second root, so both roots
    // hold a data.txt and only their order decides which is read.
    Resources::Instance().SetRoots({generated.path(), dir.path()});
    Write("data.txt", "authored");
    std::ofstream(generated.path() / "data.txt") << "generated";
    EXPECT_EQ(Resources::Instance().LoadText("data").value_or(""), "generated");
}

}  // namespace
