// Fixture for the audio manager: a current World stepped in exact binary frames whose audio is a
// headless AudioEngine (with the packaged mixer layout) and whose tweens run, a settings store for
// the preferences, and a temp resource root holding the four sound templates with small WAV clips
// synthesised here. Every clip is a constant level, distinct per sound, so a recording of the mix
// tells which sounds are sounding and how many copies overlap.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioRecordSink.h"
#include "engine/audio/WavFileWriter.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenManager.h"
#include "game/data/PrefsMgr.h"
#include "game/ui/AudioConfig.h"
#include "game/ui/AudioMgr.h"
#include "game/ui/SimplePool.h"
#include "support/TempFolder.h"

namespace audio_testing {

constexpr double kDt = 1.0 / 32;  // 1500 samples at 48 kHz, exact in binary
constexpr int kFramesPerSecond = 32;

// The synthesised sound of one SoundID: its template, its clip and how it sounds.
struct TestSound {
    game::SoundID id;
    const char* name;  // the template's root object
    const char* clip;
    float level;
    double seconds;
    bool loop;
    const char* group;
};

inline const TestSound kSounds[] = {
    {game::SoundID::ClickButton, "button_click", "Sounds/button_click", 0.02f, 0.25, false, "SFX"},
    {game::SoundID::BackgroundMusicHome, "bgmusic", "Sounds/bgmusic", 0.2f, 1.0, true, "Music"},
    {game::SoundID::ClickNodeSuccess, "clickNodeSuccess", "Sounds/clickNodeSuccess", 0.1f, 0.5, false, "SFX"},
    {game::SoundID::ClickNodeFail, "clickNodeFail", "Sounds/clickNodeFail", 0.05f, 0.5, false, "SFX"},
};

inline const TestSound& Sound(game::SoundID id) {
    for (const TestSound& s : kSounds)
        if (s.id == id) return s;
    throw std::out_of_range("no test sound");
}

// Keeps the left channel of the recorded mix in a buffer the test still holds after the engine has
// let go of the sink.
class MixCapture : public engine::AudioRecordSink {
  public:
    explicit MixCapture(std::shared_ptr<std::vector<float>> out) : out_(std::move(out)) {}
    void Write(const float* interleaved, size_t frames) override {
        for (size_t i = 0; i < frames; ++i) out_->push_back(interleaved[2 * i]);
    }
    void Finish() override {}

  private:
    std::shared_ptr<std::vector<float>> out_;
};

class AudioTestWorld : public ::testing::Test {
  protected:
    static constexpr float kTolerance = 1e-3f;  // 16-bit clips

    testing_support::TempFolder dir;
    engine::SettingsStore store;
    engine::AudioEngine audio{engine::AudioEngine::Mode::Headless};
    engine::World world;
    engine::TweenManager tweens;
    std::unique_ptr<game::AudioMgr> audioMgr;

    void SetUp() override {
        ASSERT_TRUE(store.Open(dir.path() / "settings.db"));
        game::PrefsMgr::UseStore(&store);
        audio.MakeCurrent();
        world.MakeCurrent();
        engine::TweenManager::SetCurrent(&tweens);
        world.AddSystem(engine::FrameStage::PreUpdate, [this](engine::World& w) {
            audio.BeginFrame(w.clock().realtime, w.clock().timeScale);
        });
        world.AddSystem(engine::FrameStage::Tweens, [this](engine::World& w) {
            tweens.Tick(w.clock().deltaTime, w.clock().unscaledDeltaTime);
        });
        world.AddSystem(engine::FrameStage::PostFrame, [this](engine::World&) { audio.EndFrame(); });
        engine::RegisterEngineComponents();
        engine::Resources::Instance().ClearCache();
        engine::Resources::Instance().SetRoots({dir.path() / "res"});
        VondelFramework::SimplePool::Clear();
        for (const TestSound& s : kSounds) WriteSound(s);
        // The first frame anchors the audio timeline at sample 0 and renders nothing, as at start-up.
        Frames(1);
    }
    void TearDown() override {
        audioMgr.reset();
        VondelFramework::SimplePool::Clear();
        engine::TweenManager::SetCurrent(nullptr);
        engine::Resources::Instance().ClearCache();
        engine::Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
        game::PrefsMgr::UseStore(nullptr);
    }

    // A constant-level stereo WAV of `seconds` at the mixer's rate.
    void WriteClip(const std::string& path, float level, double seconds) {
        const auto file = dir.path() / "res" / (path + ".wav");
        std::filesystem::create_directories(file.parent_path());
        std::string error;
        auto writer = engine::WavFileWriter::Create(file.string(), audio.sampleRate(), &error);
        ASSERT_TRUE(writer) << error;
        const std::vector<float> frames(2 * static_cast<size_t>(seconds * audio.sampleRate()), level);
        writer->Write(frames.data(), frames.size() / 2);
        writer->Finish();
    }
    void WriteText(const std::string& rel, const std::string& text) {
        const auto file = dir.path() / "res" / rel;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string TemplateJson(const TestSound& s) {
        return nlohmann::json{{"name", s.name},
                              {"components",
                               {{{"type", "AudioSource"},
                                 {"clip", s.clip},
                                 {"loop", s.loop},
                                 {"outputAudioMixerGroup", s.group}}}}}
            .dump();
    }
    void WriteSound(const TestSound& s) {
        WriteClip(s.clip, s.level, s.seconds);
        WriteText(game::AudioConfig::dictAudioPaths().at(s.id) + ".json", TemplateJson(s));
    }
    void RemoveTemplate(game::SoundID id) {
        std::filesystem::remove(dir.path() / "res" / (game::AudioConfig::dictAudioPaths().at(id) + ".json"));
    }

    game::AudioMgr& MakeAudioMgr() {
        audioMgr = std::make_unique<game::AudioMgr>(nullptr);
        return *audioMgr;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kDt);
    }
    void Run(double seconds) { Frames(static_cast<int>(seconds * kFramesPerSecond + 0.5)); }

    float Level(const char* parameter) const {
        float db = 12345.0f;
        EXPECT_TRUE(audio.mixer().GetFloat(parameter, &db)) << parameter;
        return db;
    }
    // The left channel of the mix from now until StopRecording.
    std::shared_ptr<std::vector<float>> StartRecording() {
        auto out = std::make_shared<std::vector<float>>();
        EXPECT_TRUE(audio.StartRecording(std::make_unique<MixCapture>(out)));
        return out;
    }
    // The left channel of the mix over the next `frames` frames.
    std::vector<float> Record(int frames) {
        auto out = StartRecording();
        Frames(frames);
        audio.StopRecording();
        return *out;
    }
    // The loudest sample of mix[from, to) seconds.
    float Peak(const std::vector<float>& mix, double from, double to) const {
        float peak = 0.0f;
        for (size_t i = static_cast<size_t>(from * audio.sampleRate());
             i < std::min(mix.size(), static_cast<size_t>(to * audio.sampleRate())); ++i)
            peak = std::max(peak, std::abs(mix[i]));
        return peak;
    }
    // The mix level `seconds` into a recording.
    float At(const std::vector<float>& mix, double seconds) const {
        return mix.at(static_cast<size_t>(seconds * audio.sampleRate()));
    }

    // Names of the voices sounding now, oldest first.
    std::vector<std::string> Voices() const {
        std::vector<std::string> names;
        for (const auto& v : audio.Snapshot()) names.push_back(v["name"].get<std::string>());
        return names;
    }
    engine::GameObject* Instance(game::SoundID id) const {
        engine::AudioSource* s = audioMgr->RecordedSource(id);
        return s ? s->gameObject() : nullptr;
    }
};

}  // namespace audio_testing
