// Mixer cost: 32 playing stereo sources mixed into 48 kHz stereo on one core, reported as a
// multiple of real time; and the main thread's cost of issuing one frame of 100 commands.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixRenderer.h"

namespace {

constexpr int kRate = 48000;

engine::AudioClipPtr BeatClip(int index) {
    // Two seconds of a different tone per source, so no two voices read the same memory in step.
    std::vector<float> s(static_cast<size_t>(2 * kRate) * 2);
    const double f = 110.0 * (1 + index % 7);
    for (size_t i = 0; i < s.size() / 2; ++i) {
        const float v =
            static_cast<float>(0.05 * std::sin(2 * std::numbers::pi * f * static_cast<double>(i) / kRate));
        s[2 * i] = v;
        s[2 * i + 1] = -v;
    }
    return engine::AudioClip::FromStereo("beat" + std::to_string(index), kRate, std::move(s));
}

void BM_Mix32Sources(benchmark::State& state) {
    const int block = static_cast<int>(state.range(0));
    engine::SpscQueue<engine::AudioCommand> commands(1024);
    engine::SpscQueue<engine::AudioEvent> events(1024);
    engine::MixRenderer mixer(engine::MixerLayout::Default(), kRate, 64, {&commands, &events, nullptr});
    std::vector<engine::AudioClipPtr> clips;
    for (int i = 0; i < 32; ++i) {
        clips.push_back(BeatClip(i));
        engine::AudioCommand c;
        c.type = engine::AudioCommandType::Play;
        c.slot = static_cast<uint32_t>(i);
        c.generation = 1;
        c.clip = clips.back()->data();
        c.clipFrames = clips.back()->samples();
        c.position = i * 1013;  // spread the loop seams
        c.value = 1.0f;
        c.flag = true;
        c.group = static_cast<int16_t>(1 + i % 2);  // Music and SFX
        commands.TryPush(c);
    }
    std::vector<float> out(static_cast<size_t>(block) * 2);
    for (auto _ : state) {
        mixer.Render(out.data(), block);
        benchmark::DoNotOptimize(out.data());
    }
    const double audioSeconds = static_cast<double>(state.iterations()) * block / kRate;
    state.counters["x_realtime"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * block);
}
BENCHMARK(BM_Mix32Sources)->Arg(256)->Arg(1024);

// One frame's worth of game commands: starts, volume changes, seeks and stops, on the main thread.
void BM_Issue100CommandsInOneFrame(benchmark::State& state) {
    engine::AudioEngine audio(engine::AudioEngine::Mode::Headless);
    const engine::AudioClipPtr clip = BeatClip(0);
    double t = 0;
    std::vector<engine::AudioVoiceHandle> voices;
    for (auto _ : state) {
        state.PauseTiming();
        t += 1.0 / 60;
        audio.BeginFrame(t, 1.0f);
        state.ResumeTiming();
        for (int i = 0; i < 25; ++i)
            voices.push_back(audio.Play(clip, engine::VoiceOptions().OnGroup("SFX")));
        for (int i = 0; i < 25; ++i) audio.SetVolume(voices[voices.size() - 1 - i], 0.5f);
        for (int i = 0; i < 25; ++i) audio.SetTime(voices[voices.size() - 1 - i], 0.25);
        for (int i = 0; i < 25; ++i) audio.Stop(voices[voices.size() - 1 - i]);
        state.PauseTiming();
        voices.clear();
        audio.EndFrame();
        state.ResumeTiming();
    }
    state.counters["commands"] = 100;
}
BENCHMARK(BM_Issue100CommandsInOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
