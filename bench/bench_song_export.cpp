// Saving a take: a 60-second take made of the shipped Gym singers (kick, snare, hats, percussion and
// bass, 16 loops of 3.75 s, summed as the singers' bus sums them) encoded as Ogg Vorbis at the
// game's quality and written as WAV, with the file sizes as counters; and the length of a full
// stage's mix code.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/OggVorbisExport.h"
#include "engine/audio/RecordedPcm.h"
#include "engine/audio/WavExport.h"
#include "game/song/MixCode.h"
#include "game/song/SongSaver.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRate = 48000;

// Kept 16-bit, as the game keeps a take.
const std::vector<int16_t>& SixtySecondTake() {
    static const std::vector<int16_t> take = [] {
        std::vector<float> mix(static_cast<size_t>(60 * kRate) * 2, 0.0f);
        for (const char* beat : {"gym_kick", "gym_snare", "gym_hats", "gym_perc", "gym_bass"}) {
            const auto clip = engine::AudioClip::LoadFile(
                std::string(BEATSTAGE_GENERATED_DIR) + "/Beats/Gym/" + beat + "_0.wav", kRate);
            const auto s = clip->stereo();
            for (size_t i = 0; i < mix.size(); ++i) mix[i] += s[i % s.size()] * engine::AudioClip::kPcmScale;
        }
        std::vector<int16_t> pcm(mix.size());
        std::transform(mix.begin(), mix.end(), pcm.begin(), engine::RecordedPcm16);
        return pcm;
    }();
    return take;
}

fs::path OutFile(const char* ext) {
    return fs::temp_directory_path() / ("beatstage-bench-take-" + std::to_string(::getpid()) + ext);
}

void BM_EncodeOgg60s(benchmark::State& state) {
    const auto& take = SixtySecondTake();
    const fs::path out = OutFile(".ogg");
    const engine::AudioTags tags{"Gym mix 2026-12-25 23:40", game::SongSaver::kArtist};
    for (auto _ : state) {
        std::string error;
        if (!engine::WriteOggVorbis(out.string(), take, kRate, game::SongSaver::kOggQuality, tags, &error))
            state.SkipWithError(error.c_str());
    }
    state.counters["fileBytes"] = static_cast<double>(fs::file_size(out));
    state.counters["kbitPerSecond"] = static_cast<double>(fs::file_size(out)) * 8 / 60 / 1000;
    fs::remove(out);
}
BENCHMARK(BM_EncodeOgg60s)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WriteWav60s(benchmark::State& state) {
    const auto& take = SixtySecondTake();
    const fs::path out = OutFile(".wav");
    for (auto _ : state) {
        std::string error;
        if (!engine::WriteWavFile(out.string(), take, kRate, {"Gym mix", game::SongSaver::kArtist}, &error))
            state.SkipWithError(error.c_str());
    }
    state.counters["fileBytes"] = static_cast<double>(fs::file_size(out));
    fs::remove(out);
}
BENCHMARK(BM_WriteWav60s)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MixCodeOfAFullStage(benchmark::State& state) {
    game::MixStage stage{game::BeatMode::RatDance, game::BackgroundType::Desert, {}};
    for (int i = 0; i < 8; ++i) stage.slots.push_back({i, i == 2, i == 3, i == 7});
    std::string code;
    for (auto _ : state) {
        code = game::MixCode::Encode(stage);
        benchmark::DoNotOptimize(game::MixCode::Decode(code, nullptr));
    }
    state.counters["codeChars"] = static_cast<double>(code.size());
}
BENCHMARK(BM_MixCodeOfAFullStage);

}  // namespace

BENCHMARK_MAIN();
