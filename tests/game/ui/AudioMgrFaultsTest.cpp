/*
 * Runs the manager with a missing template, one without a source, one whose source sits on a
 * child, and an instance destroyed from outside. Template files are changed before MakeAudioMgr
 * because construction already loads them. A null RecordedSource is how the tests see that a sound
 * has no usable instance, and a later PlaySound is expected to try the template again.
 */
#include <gtest/gtest.h>

#include "AudioTestWorld.h"
#include "engine/core/Log.h"

namespace audio_testing {
namespace {

using engine::GameObject;
using game::SoundID;
using Names = std::vector<std::string>;

class AudioMgrFaultsTest : public AudioTestWorld {};

TEST_F(AudioMgrFaultsTest, AMissingTemplateIsLoggedAndSilentUntilItIsPackaged) {
    RemoveTemplate(SoundID::ClickButton);
    {
        // The capture ends with this block, so the message has to come from construction and not
        // from the plays below.
        engine::log::Capture log;
        MakeAudioMgr();
        EXPECT_TRUE(
            log.Contains("AUDIO: sound ClickButton stays silent: no sound template 'Sound/button_click'"))
            << log.text();
    }
    EXPECT_EQ(audioMgr->RecordedSource(SoundID::ClickButton), nullptr);
    // With no instance, a restarting play, a pooled play and a stop must all pass without effect.
    audioMgr->PlaySound(SoundID::ClickButton);
    audioMgr->PlaySound(SoundID::ClickButton, false);
    audioMgr->StopSound(SoundID::ClickButton);
    audioMgr->PlaySound(SoundID::ClickNodeFail);  // the others are unaffected
    Frames(1);
    EXPECT_EQ(Voices(), Names{"clickNodeFail"});

    WriteSound(Sound(SoundID::ClickButton));
    // The template is back on disk, so this play succeeds only if the earlier failed load was not
    // kept as final.
    audioMgr->PlaySound(SoundID::ClickButton);
    Frames(1);
    ASSERT_NE(audioMgr->RecordedSource(SoundID::ClickButton), nullptr);
    // The fail clip lasts 0.5 s, or 16 frames, and only two have passed, so it still sounds and is
    // listed first as the older voice.
    EXPECT_EQ(Voices(), (Names{"clickNodeFail", "button_click"}));
}

TEST_F(AudioMgrFaultsTest, ATemplateWithoutAnAudioSourceLeavesNoInstanceBehind) {
    WriteText("Sound/clickNodeFail.json", R"({"name": "clickNodeFail"})");
    engine::log::Capture log;
    MakeAudioMgr();
    EXPECT_TRUE(log.Contains(
        "AUDIO: sound ClickNodeFail stays silent: the template 'Sound/clickNodeFail' has no AudioSource"))
        << log.text();
    audioMgr->PlaySound(SoundID::ClickNodeFail);
    Frames(1);
    EXPECT_EQ(world.Find("clickNodeFail"), nullptr);
    EXPECT_EQ(audioMgr->RecordedSource(SoundID::ClickNodeFail), nullptr);
    EXPECT_TRUE(Voices().empty());
}

TEST_F(AudioMgrFaultsTest, AnInstanceDestroyedByOtherCodeIsMadeAgainAtTheNextPlay) {
    MakeAudioMgr();
    world.Destroy(Instance(SoundID::ClickNodeFail));
    Frames(1);
    // The manager did not destroy the object itself, so it must notice the loss and return null,
    // not a stale pointer.
    EXPECT_EQ(audioMgr->RecordedSource(SoundID::ClickNodeFail), nullptr);
    audioMgr->StopSound(SoundID::ClickNodeFail);
    audioMgr->PlaySound(SoundID::ClickNodeFail);
    Frames(1);
    ASSERT_NE(audioMgr->RecordedSource(SoundID::ClickNodeFail), nullptr);
    EXPECT_EQ(Voices(), Names{"clickNodeFail"});
}

// The source may sit below the template's root: the root is what is activated and copied.
TEST_F(AudioMgrFaultsTest, ASourceOnAChildPlaysThroughItsRoot) {
    const TestSound& success = Sound(SoundID::ClickNodeSuccess);
    WriteText(
        "Sound/clickNodeSuccess.json",
        nlohmann::json{
            {"name", "clickNodeSuccess"},
            {"children",
             {{{"name", "speaker"},
               {"components",
                {{{"type", "AudioSource"}, {"clip", success.clip}, {"outputAudioMixerGroup", "SFX"}}}}}}}}
            .dump());
    MakeAudioMgr();
    // Instance returns the object that holds the source, here the child, so activation and scene
    // survival are checked on its parent.
    GameObject* speaker = Instance(SoundID::ClickNodeSuccess);
    ASSERT_NE(speaker, nullptr);
    EXPECT_EQ(speaker->name(), "speaker");
    ASSERT_NE(speaker->parent(), nullptr);
    EXPECT_TRUE(speaker->parent()->survivesSceneChange());

    audioMgr->PlaySound(SoundID::ClickNodeSuccess);
    audioMgr->PlaySound(SoundID::ClickNodeSuccess, false);
    Frames(1);
    EXPECT_TRUE(speaker->parent()->activeSelf());
    // The pooled copy duplicates the whole tree, so both voices carry the child's name and only
    // the root gets the numbered one.
    EXPECT_EQ(Voices(), (Names{"speaker", "speaker"}));
    GameObject* copy = world.Find("clickNodeSuccess (1)");
    ASSERT_NE(copy, nullptr);
    Run(success.seconds);
    EXPECT_FALSE(copy->activeSelf());
}

}  // namespace
}  // namespace audio_testing
