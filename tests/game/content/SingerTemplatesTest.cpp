// Every path the beat and mode tables name resolves to what the stage expects of it: a singer
// template per beat that dances "Play" over its whole clip sequence, sings its sheet's clips and can
// be greyed; a palette icon; a default character with its idle and remove states; a theme picture.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SpriteAnimator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SpriteRef.h"
#include "engine/ui/Image.h"
#include "game/content/BeatSheets.h"
#include "game/core/EnumText.h"
#include "game/core/GameComponents.h"
#include "game/data/CSVSerializer.h"
#include "game/data/GameDataMgr.h"
#include "game/services/UltilsFuntion.h"
#include "game/stage/SlotConfig.h"

namespace game {
namespace {

// The suite shares the resource cache and one catalogue between its tests. Templates handed out by
// the cache are shared as well, so a test that changes a singer or character works on a clone.
class SingerTemplatesTest : public ::testing::Test {
  protected:
    // Component types are registered before the first template is loaded, because templates name
    // them. Clearing the cache then drops whatever an earlier suite loaded.
    static void SetUpTestSuite() {
        engine::RegisterEngineComponents();
        RegisterGameComponents();
        engine::Resources::Instance().ClearCache();
        engine::Resources::Instance().SetRoots(Roots());
    }
    // Ends the catalogue's life with the suite instead of leaving it to static destruction at
    // exit. References obtained from data() are dangling after this.
    static void TearDownTestSuite() { data_.reset(); }
    // Setting the same roots again would empty the cache; only another suite's roots are replaced.
    void SetUp() override {
        if (engine::Resources::Instance().roots() != Roots()) engine::Resources::Instance().SetRoots(Roots());
    }

    // Order matters: generated art comes first, then the authored assets. SetUp compares against
    // this same list, so both the setting and the check must take it from here.
    static std::vector<std::filesystem::path> Roots() {
        return {BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR};
    }

    // The whole catalogue loads every singer and decodes every clip, so it is read once, when needed.
    static const GameDataMgr& data() {
        // The roots must be in place before the first call, which SetUp ensures. Later calls
        // return the same object.
        if (!data_) data_ = std::make_unique<GameDataMgr>(nullptr);
        return *data_;
    }

    // The tables alone, for the checks that need no singer loaded.
    template <class T>
    static std::vector<T> Table(const std::string& name) {
        return CSVSerializer::Deserialize<T>(VondelFramework::UltilsFuntion::LoadTextFile(name), name);
    }

    // Sheets carry the mode as text while the dictionary is keyed by the enum, so each key is
    // turned into its text and compared.
    static const DataMode& ModeNamed(const std::string& name) {
        for (const auto& [mode, row] : data().dictDataMode)
            if (EnumToString(mode) == name) return row;
        // ADD_FAILURE records the failure but does not leave the function, and a reference must
        // still be returned. The first row fills in, which requires a dictionary that is not
        // empty.
        ADD_FAILURE() << "no mode " << name;
        return data().dictDataMode.begin()->second;
    }

    // Gives the caller an instance of its own to pose or tint, leaving the cached template as
    // loaded. Returns null when the template does not load, so callers assert on the result.
    static std::unique_ptr<engine::GameObject> Instantiate(const std::string& path) {
        const engine::GameObject* prefab = engine::Resources::Instance().LoadTemplate(path);
        return prefab ? prefab->Clone() : nullptr;
    }

  private:
    static inline std::unique_ptr<GameDataMgr> data_;
};

// Walks from the sheets to the catalogue: the sheet gives the expected loops and clips, the
// catalogue row gives the template path to compare them with.
TEST_F(SingerTemplatesTest, EverySingerDancesAndSingsItsWholeSheetBeat) {
    int checked = 0;
    for (const content::Sheet& sheet : content::LoadThemeSheets()) {
        const DataMode& mode = ModeNamed(sheet.mode);
        for (const content::SheetBeat& beat : sheet.beats) {
            SCOPED_TRACE(beat.id);
            const DataBeat* row = data().dictDataBeat.Find(beat.id);
            ASSERT_NE(row, nullptr);
            // Loaded here rather than through Instantiate because the template itself is needed
            // again below, to show that changing the clone left it alone.
            const engine::GameObject* prefab = engine::Resources::Instance().LoadTemplate(row->prefabPath);
            ASSERT_NE(prefab, nullptr) << row->prefabPath;
            std::unique_ptr<engine::GameObject> singer = prefab->Clone();

            auto* skeleton = singer->GetComponentInChildren<engine::SkeletonAnimation>(true);
            ASSERT_NE(skeleton, nullptr);
            ASSERT_TRUE(skeleton->loaded()) << skeleton->skeletonPath;
            const engine::Animation* play = skeleton->skeleton().data().FindAnimation("Play");
            ASSERT_NE(play, nullptr);
            // One clip lasts cycleLoop loops and the sequence has clipCount clips. With a timeLoop
            // of 4 seconds, cycleLoop 2 and clipCount 3, "Play" must last 4 * 6 = 24 seconds.
            const float sequence = mode.timeLoop * static_cast<float>(beat.cycleLoop * beat.clipCount);
            EXPECT_NEAR(play->duration, sequence, 1e-3f);
            // The right duration alone would also pass for an animation that turns nothing.
            EXPECT_FALSE(play->rotates.empty());
            // Greyed while paused through its own material, never the shared one.
            ASSERT_NE(skeleton->sharedMaterial, nullptr);
            EXPECT_TRUE(skeleton->sharedMaterial->HasProperty("_FillPhase"));
            // Written through material() on the clone, then read through sharedMaterial on the
            // template: if the two were one material, the 0.5 would show up in the next check.
            skeleton->material().SetFloat("_FillPhase", 0.5f);
            EXPECT_EQ(
                prefab->GetComponentInChildren<engine::SkeletonAnimation>(true)->sharedMaterial->GetFloat(
                    "_FillPhase"),
                0.0f);

            auto* config = singer->GetComponentInChildren<SlotConfig>(true);
            ASSERT_NE(config, nullptr);
            EXPECT_EQ(config->cycleLoop, beat.cycleLoop);
            EXPECT_FALSE(config->isReplayAnimNextStep);
            // Fatal on purpose: the loop below indexes both lists with the same k.
            ASSERT_EQ(config->frequenceSounds.size(), beat.clipPaths.size());
            for (size_t k = 0; k < beat.clipPaths.size(); ++k) {
                ASSERT_NE(config->frequenceSounds[k], nullptr) << beat.clipPaths[k];
                // Compared position by position, so the right clips in the wrong order fail too.
                EXPECT_EQ(config->frequenceSounds[k]->name(), beat.clipPaths[k]);
            }
            auto* audio = singer->GetComponentInChildren<engine::AudioSource>(true);
            ASSERT_NE(audio, nullptr);
            EXPECT_FALSE(audio->playOnAwake);
            EXPECT_EQ(audio->outputAudioMixerGroup, "Beats");
            ++checked;
        }
    }
    // Catches the opposite gap: a catalogue beat that no sheet lists. If the sheets held 60 beats
    // and the catalogue 61, every check above would pass and this one would fail.
    EXPECT_EQ(checked, static_cast<int>(data().dictDataBeat.size()));
}

// At rest eight singers fit the portrait stage (four abreast in 10 world units at size 11.67), feet
// on the slot's origin; dancing props may reach over a neighbour's.
TEST_F(SingerTemplatesTest, SingersAreStageSized) {
    for (const auto& [id, row] : data().dictDataBeat) {
        SCOPED_TRACE(id);
        std::unique_ptr<engine::GameObject> singer = Instantiate(row.prefabPath);
        ASSERT_NE(singer, nullptr);
        auto* skeleton = singer->GetComponentInChildren<engine::SkeletonAnimation>(true);
        ASSERT_NE(skeleton, nullptr);
        // The order counts: tracks are cleared so no animation poses the singer, then the setup
        // pose is restored, then world transforms are recomputed from it before the bounds are
        // measured.
        skeleton->state().ClearTracks();
        skeleton->skeleton().SetToSetupPose();
        skeleton->skeleton().UpdateWorldTransforms();
        engine::Rect bounds;
        ASSERT_TRUE(skeleton->LocalBounds(bounds));
        EXPECT_GT(bounds.w, 1.4f);
        // Four abreast in 10 units leaves 2.5 each; the extra 0.1 is room for the transparent
        // margins.
        EXPECT_LE(bounds.w, 2.6f);  // quads, transparent margins included
        EXPECT_GT(bounds.h, 2.6f);
        EXPECT_LT(bounds.h, 4.2f);
        EXPECT_GT(bounds.y, -0.15f);
        EXPECT_LT(bounds.y, 0.5f) << "stands (or, a ghost, floats) just above the slot's origin";
    }
}

TEST_F(SingerTemplatesTest, EveryBeatIconIsASquareSprite) {
    for (const DataBeat& row : Table<DataBeat>("dataBeats")) {
        SCOPED_TRACE(row.id);
        // Goes through LoadSpriteRef, so the path is resolved as a sprite reference; no singer or
        // catalogue is loaded here.
        engine::SpritePtr icon = engine::LoadSpriteRef(row.iconOnPath);
        ASSERT_NE(icon, nullptr) << row.iconOnPath;
        EXPECT_EQ(icon->rect.w, icon->rect.h);
        EXPECT_GE(icon->rect.w, 128.0f);
    }
}

TEST_F(SingerTemplatesTest, EveryDefaultCharacterHasItsIdleAndRemoveStates) {
    for (const DataMode& row : Table<DataMode>("dataMode")) {
        SCOPED_TRACE(row.charDefaultPrefab);
        std::unique_ptr<engine::GameObject> guy = Instantiate(row.charDefaultPrefab);
        ASSERT_NE(guy, nullptr);
        auto* animator = guy->GetComponentInChildren<engine::SpriteAnimator>(true);
        ASSERT_NE(animator, nullptr);
        for (const char* state : {"Idle_1", "Idle_2", "Idle_3", "Remove"}) {
            // The state is read back right after Play, so a name the animator does not take up
            // shows as a mismatch.
            animator->Play(state);
            EXPECT_EQ(animator->currentState(), state);
        }
        std::vector<engine::SpriteRenderer*> renderers;
        guy->GetComponentsInChildren(renderers, true);
        // Without this, a character with no renderers would pass the loop below unchecked.
        ASSERT_FALSE(renderers.empty());
        for (engine::SpriteRenderer* r : renderers) EXPECT_NE(r->sprite, nullptr);
        // Idle states key no colour: the slot's dimming tint must survive them.
        animator->Play("Idle_2");
        auto* body = guy->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(body, nullptr);
        // Tinted after Idle_2 has started and before Idle_3 does, so a colour written on entering
        // Idle_3 would replace it. 0.5 is exact in a float, so the comparison needs no tolerance.
        body->color = engine::Color{0.5f, 0.5f, 0.5f, 1};
        animator->Play("Idle_3");
        EXPECT_EQ(body->color.r, 0.5f);
    }
}

TEST_F(SingerTemplatesTest, EveryThemePictureIsAUiTemplateWithImages) {
    for (const DataMode& row : Table<DataMode>("dataMode")) {
        SCOPED_TRACE(row.animUIPrefab);
        // Only inspected, never changed, so the cached template is used without a clone.
        const engine::GameObject* prefab = engine::Resources::Instance().LoadTemplate(row.animUIPrefab);
        ASSERT_NE(prefab, nullptr);
        // A rect on the root's transform is what marks the template as UI.
        EXPECT_NE(prefab->transform().rect(), nullptr);
        std::vector<engine::Image*> images;
        prefab->GetComponentsInChildren(images, true);
        ASSERT_GE(images.size(), 3u);
        for (engine::Image* image : images) {
            EXPECT_NE(image->sprite, nullptr);
            EXPECT_FALSE(image->raycastTarget) << "the picture must not swallow the theme button's tap";
        }
    }
}

}  // namespace
}  // namespace game
