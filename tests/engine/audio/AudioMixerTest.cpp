/*
 * Checks the mixer in two parts: reading a layout of groups and exposed parameters from JSON, and
 * driving group gains through those parameters in decibels. Groups refer to their parents by
 * index, with -1 for the root, and FindGroup turns a name into such an index. The fixture records
 * what the mixer's listener is told, so tests can see which changes were announced as well as the
 * resulting gains.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/Decibels.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(MixerLayout, PackagedLayoutHasItsGroupsAndLevels) {
    const MixerLayout layout = MixerLayout::FromFile(BEATSTAGE_ASSETS_DIR "/audio/mixer.json");
    ASSERT_EQ(layout.groups().size(), 4u);
    EXPECT_EQ(layout.groups()[0].name, "Master");
    EXPECT_EQ(layout.groups()[0].parent, -1);
    EXPECT_EQ(layout.groups()[layout.FindGroup("Music")].parent, 0);
    EXPECT_EQ(layout.groups()[layout.FindGroup("SFX")].parent, 0);
    // The singers sit under the sound switch, on a bus of their own that a take records.
    EXPECT_EQ(layout.groups()[layout.FindGroup("Beats")].parent, layout.FindGroup("SFX"));
    const std::pair<const char*, const char*> levels[] = {
        {"MasterVolume", "Master"}, {"MusicVolume", "Music"}, {"SoundVolume", "SFX"}};
    for (auto [param, group] : levels) {
        const ExposedParameter* p = layout.FindParameter(param);
        ASSERT_NE(p, nullptr) << param;
        EXPECT_EQ(p->group, layout.FindGroup(group)) << param;
    }
}

TEST(MixerLayout, RefusesMalformedLayoutsSayingWhy) {
    // Each case pairs a layout with a fragment its error must contain. In the fourth, A names B as
    // parent while B comes later in the list; B does exist, so it is the order alone that is
    // refused.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"groups": []})", "non-empty \"groups\""},
        {R"({"groups": [{"name": "Master", "parent": "X"}]})", "has no parent"},
        {R"({"groups": [{"name": "Master"}, {"name": "Music"}]})", "'Music' needs a \"parent\""},
        {R"({"groups": [{"name": "Master"}, {"name": "A", "parent": "B"}, {"name": "B", "parent": "Master"}]})",
         "not declared before it"},
        {R"({"groups": [{"name": "Master"}, {"name": "Master", "parent": "Master"}]})", "declared twice"},
        {R"({"groups": [{"name": "Master", "volumeDb": "loud"}]})", "not a number"},
        {R"({"groups": [{"name": "Master"}], "exposedParameters": [{"name": "V", "group": "Nope"}]})",
         "unknown group 'Nope'"},
    };
    for (auto [text, reason] : cases) {
        SCOPED_TRACE(text);
        try {
            MixerLayout::FromJson(nlohmann::json::parse(text), "mixer.json");
            // Reached only if nothing was thrown. A JSON syntax error is not a std::runtime_error,
            // so a typo in a case would fail the test instead of passing as a refusal.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("AUDIO: mixer layout 'mixer.json': "), std::string::npos);
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
    }
}

class AudioMixerTest : public ::testing::Test {
  protected:
    AudioMixerTest() : mixer(MixerLayout::Default()) {
        // Set in the constructor's body, when both mixer and changes exist; the callback writes to
        // changes through this.
        mixer.SetListener([this](int group, float gain) { changes.push_back({group, gain}); });
    }
    AudioMixer mixer;
    std::vector<std::pair<int, float>> changes;
};

TEST_F(AudioMixerTest, ExposedLevelsDriveTheirGroupsInDecibels) {
    // A value the mixer would not return, so the 0 below must have been written by GetFloat.
    float db = 123;
    ASSERT_TRUE(mixer.GetFloat("MusicVolume", &db));
    EXPECT_EQ(db, 0.0f);

    ASSERT_TRUE(mixer.SetFloat("MusicVolume", -6.0f));
    ASSERT_TRUE(mixer.GetFloat("MusicVolume", &db));
    EXPECT_EQ(db, -6.0f);
    const int music = mixer.FindGroup("Music");
    // 10^(-6/20) is 0.501187. The decibel value itself must read back exactly, while the gain gets
    // a small tolerance.
    EXPECT_NEAR(mixer.GroupGain(music), 0.501187f, 1e-5f);
    EXPECT_EQ(mixer.GroupGain(mixer.FindGroup("SFX")), 1.0f);
    // One SetFloat gives one notification, for the group it drives; neither SetListener nor
    // GetFloat may add another.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, music);
}

TEST_F(AudioMixerTest, MinusNinetyAndBelowIsExactSilenceAndLoudLevelsAreCapped) {
    // The plain formula would give about 0.00003 at -90 dB, so exact zero has to be a special case
    // and not the result of rounding.
    for (float db : {-90.0f, -120.0f}) {
        mixer.SetFloat("SoundVolume", db);
        EXPECT_EQ(mixer.GroupGain(mixer.FindGroup("SFX")), 0.0f) << db;
    }
    // Just above the cutoff the gain is tiny, about 0.000035, but must not be zero.
    mixer.SetFloat("SoundVolume", -89.0f);
    EXPECT_GT(mixer.GroupGain(mixer.FindGroup("SFX")), 0.0f);
    mixer.SetFloat("MasterVolume", 100.0f);
    float db = 0;
    mixer.GetFloat("MasterVolume", &db);
    // The cap applies to the stored level, so reading it back gives the limit and not the 100 that
    // was asked for.
    EXPECT_EQ(db, kMaxDb);
}

TEST_F(AudioMixerTest, UnknownParametersAndNaNAreRefused) {
    log::Capture logs;
    float db = 7;
    EXPECT_FALSE(mixer.GetFloat("Nope", &db));
    // A failed read leaves the caller's variable as it was.
    EXPECT_EQ(db, 7);
    EXPECT_FALSE(mixer.SetFloat("Nope", 0.0f));
    // The parameter exists here, so it is the value that is refused. NaN compares false with every
    // limit, so a range check by comparison can let it through.
    EXPECT_FALSE(mixer.SetFloat("MusicVolume", std::nanf("")));
    // Refused calls must not reach the listener either.
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(logs.Contains("AUDIO: SetFloat('Nope') ignored"));
}

}  // namespace
}  // namespace engine
