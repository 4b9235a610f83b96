/*
 * Pins the sound table, the volume constants and the mixer layout to literal values restated here.
 * The first two tests look at AudioConfig and SoundID alone, while the third parses mixer.json
 * from the assets folder.
 */
#include <gtest/gtest.h>

#include "engine/audio/MixerLayout.h"
#include "game/core/EnumText.h"
#include "game/ui/AudioConfig.h"

namespace game {
namespace {

TEST(AudioConfigTest, EverySoundHasItsPackagedTemplatePath) {
    const struct {
        SoundID id;
        const char* path;
    } rows[] = {
        {SoundID::ClickButton, "Sound/button_click"},
        {SoundID::BackgroundMusicHome, "Music/bgmusic"},
        {SoundID::ClickNodeSuccess, "Sound/clickNodeSuccess"},
        {SoundID::ClickNodeFail, "Sound/clickNodeFail"},
    };
    const auto& table = AudioConfig::dictAudioPaths();
    // Equal sizes plus a hit for each row rule out extra entries as well as missing ones.
    EXPECT_EQ(table.size(), std::size(rows));
    for (const auto& row : rows) {
        ASSERT_TRUE(table.count(row.id)) << EnumToString(row.id);
        EXPECT_EQ(table.at(row.id), row.path) << EnumToString(row.id);
    }
    // Walks the enum's own name list, so a SoundID added without a path fails here even if the
    // rows above were not extended.
    for (const auto& entry : VondelFramework::EnumNames<SoundID>::list)
        EXPECT_TRUE(table.count(entry.value)) << "no row for " << entry.name;
    EXPECT_EQ(static_cast<int>(SoundID::ClickButton), 0);
    EXPECT_EQ(static_cast<int>(SoundID::ClickNodeFail), 3);
}

TEST(AudioConfigTest, SwitchLevelsAreUnityOnAndSilenceOff) {
    EXPECT_EQ(AudioConfig::MAX_MUSIC_VOLUME, 0.0f);
    EXPECT_EQ(AudioConfig::MAX_SFX_VOLUME, 0.0f);
    EXPECT_EQ(AudioConfig::VOLUME_OFF, -90.0f);
}

// The game's mixer "MainMixed" is the packaged layout: its two switches drive the groups the sound
// templates play on.
TEST(AudioConfigTest, PackagedMixerExposesTheMusicAndSoundLevelsOnTheirGroups) {
    const engine::MixerLayout layout =
        engine::MixerLayout::FromFile(BEATSTAGE_ASSETS_DIR "/audio/mixer.json");
    const struct {
        const char* parameter;
        const char* group;
    } levels[] = {{"MusicVolume", "Music"}, {"SoundVolume", "SFX"}};
    for (const auto& level : levels) {
        const engine::ExposedParameter* p = layout.FindParameter(level.parameter);
        ASSERT_NE(p, nullptr) << level.parameter;
        // The group field is an index into groups(), as the next line uses it, and index 0 is the
        // master bus.
        EXPECT_EQ(p->group, layout.FindGroup(level.group)) << level.parameter;
        EXPECT_EQ(layout.groups()[p->group].parent, 0) << level.group << " is not under the master bus";
    }
}

}  // namespace
}  // namespace game
