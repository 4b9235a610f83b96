// The interface sounds and the home tune: templates at the paths AudioConfig names, each with an
// audio source whose clip decodes, routed and looped as the audio manager expects.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/Resources.h"
#include "game/ui/AudioConfig.h"

namespace game {
namespace {

TEST(UiSoundsTest, EverySoundTemplateCarriesADecodedClip) {
    engine::RegisterEngineComponents();
    engine::Resources::Instance().ClearCache();
    engine::Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
    for (const auto& [id, path] : AudioConfig::dictAudioPaths()) {
        SCOPED_TRACE(path);
        const engine::GameObject* prefab = engine::Resources::Instance().LoadTemplate(path);
        ASSERT_NE(prefab, nullptr);
        const engine::AudioSource* source = prefab->GetComponentInChildren<engine::AudioSource>(true);
        ASSERT_NE(source, nullptr);
        ASSERT_NE(source->clip, nullptr);
        EXPECT_GT(source->clip->samples(), 0);
        const bool music = id == SoundID::BackgroundMusicHome;
        EXPECT_EQ(source->loop, music);
        EXPECT_EQ(source->outputAudioMixerGroup, music ? "Music" : "SFX");
    }
    engine::Resources::Instance().ClearCache();
}

}  // namespace
}  // namespace game
