// Start-up content load: GameDataMgr reading every content table from the packaged resources, as the
// root does on its first frame. The tables are synthetic but of the game's size - 120 beats (12 per
// theme, each naming its own small singer template), 10 themes, 30 audition levels of 40 steps, 8
// backgrounds, 10 snake maps - written to a temporary resource root.
//   ContentLoadCold     every table and template read and parsed as on a fresh start (caches cleared)
//   ContentParseOnly    the same tables already in memory: the CSV reading and conversion alone
//   ContentLoadShipped  the shipped content start-up reads, audio included
//   ThemeEnter/<n>      entering shipped theme n: its singers, clips and art, and the memory they add
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/Resources.h"
#include "game/core/BackgroundType.h"
#include "game/core/BeatMode.h"
#include "game/core/EnumText.h"
#include "game/core/GameComponents.h"
#include "game/data/CSVSerializer.h"
#include "game/data/GameDataMgr.h"
#include "game/ui/AudioConfig.h"

namespace {

using namespace game;

constexpr int kModes = 10, kBeatsPerMode = 12, kLevels = 30, kSteps = 40, kBackgrounds = 8, kSnakeMaps = 10;

std::string BeatId(int mode, int i) {
    return "beat_" + std::to_string(mode) + "_" + std::to_string(i);
}

// Resource path (without extension) to CSV text, plus the singer templates.
std::map<std::string, std::string> SyntheticContent() {
    std::map<std::string, std::string> files;
    std::string beats = "id,prefabPath,iconOnPath,timeDelayPlay,isLockByAds,modeType\n";
    for (int m = 0; m < kModes; ++m) {
        for (int i = 0; i < kBeatsPerMode; ++i) {
            const std::string id = BeatId(m, i);
            beats += id + ",Singers/" + id + ",Icons/" + id + ",0.25," + (i % 4 == 3 ? "True" : "False") +
                     "," + EnumToString(static_cast<BeatMode>(m)) + "\n";
            files["Singers/" + id + ".json"] =
                R"({"name":")" + id + R"(","children":[{"name":"body"},{"name":"head"}]})";
        }
    }
    files["dataBeats.csv"] = beats;

    std::string modes = "mode,animUIPrefab,modeName,timeLoop,charDefaultPrefab\n";
    for (int m = 0; m < kModes; ++m) {
        const std::string name = EnumToString(static_cast<BeatMode>(m));
        modes += name + ",UI/Anim" + name + "," + name + ",0.8" + std::to_string(m) + ",Chars/" + name + "\n";
    }
    files["dataMode.csv"] = modes;

    std::mt19937 random(7);
    std::string auditions = "mode,difficultly,dataLevelPath,isLock\n";
    for (int l = 0; l < kLevels; ++l) {
        const int mode = l % kModes;
        const std::string path = "Audition/level" + std::to_string(l);
        auditions += EnumToString(static_cast<BeatMode>(mode)) + "," + std::to_string(l % 3) + "," + path +
                     "," + (l % 5 == 4 ? "True" : "False") + "\n";
        std::string steps = "idBeat,timePerNode,maxNode,maxWrongNode\n";
        for (int s = 0; s < kSteps; ++s)
            steps += BeatId(mode, static_cast<int>(random() % kBeatsPerMode)) + ",0." +
                     std::to_string(3 + s % 5) + "," + std::to_string(4 + s % 6) + "," +
                     std::to_string(s % 3) + "\n";
        files[path + ".csv"] = steps;
    }
    files["dataAudition.csv"] = auditions;

    std::string backgrounds = "type,iconPath,price\n";
    for (int b = 0; b < kBackgrounds; ++b)
        backgrounds += EnumToString(static_cast<BackgroundType>(b)) + ",Bg/icon" + std::to_string(b) + "," +
                       (b % 2 ? "RewardAds" : "Free") + "\n";
    files["dataBackground.csv"] = backgrounds;

    std::string snake = "iconMapPath,prefabPath,speedStart,deltaSpeedUp,isLock\n";
    for (int s = 0; s < kSnakeMaps; ++s)
        snake += "Snake/icon" + std::to_string(s) + ",Snake/map" + std::to_string(s) + ",4.5,0.25," +
                 (s > 2 ? "True" : "False") + "\n";
    files["dataMapSnake.csv"] = snake;
    return files;
}

// The synthetic content on disk for the life of the program, as the only resource root.
class ContentRoot {
  public:
    ContentRoot() {
        dir_ = std::filesystem::temp_directory_path() /
               ("beatstage-bench-content-" + std::to_string(std::random_device{}()));
        for (const auto& [name, text] : SyntheticContent()) {
            const auto path = dir_ / name;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << text;
        }
        engine::Resources::Instance().SetRoots({dir_});
        engine::log::SetSink([](engine::LogLevel, std::string_view) {});
    }
    ~ContentRoot() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

  private:
    std::filesystem::path dir_;
};

// The game's own content and component types, as the packaged game reads them.
void UseShippedContent() {
    static const bool registered = [] {
        engine::RegisterEngineComponents();
        RegisterGameComponents();
        engine::log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    benchmark::DoNotOptimize(registered);
    engine::Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
}

ContentRoot& Root() {
    static ContentRoot root;
    return root;
}

void ContentLoadCold(benchmark::State& state) {
    Root();
    size_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Resources::Instance().ClearCache();
        state.ResumeTiming();
        GameDataMgr data(nullptr);
        steps = 0;
        for (const auto& level : data.dataAuditionMode) steps += level.dataLevel.size();
        benchmark::DoNotOptimize(steps);
    }
    state.counters["beats"] = static_cast<double>(kModes * kBeatsPerMode);
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(ContentLoadCold)->Unit(benchmark::kMicrosecond);

void ContentParseOnly(benchmark::State& state) {
    std::map<std::string, std::string> files = SyntheticContent();
    std::vector<std::pair<std::string, std::string>> stepTables;
    for (const auto& [name, text] : files)
        if (name.rfind("Audition/", 0) == 0) stepTables.emplace_back(name, text);
    size_t records = 0;
    for (auto _ : state) {
        records = CSVSerializer::Deserialize<DataBeat>(files["dataBeats.csv"], "dataBeats").size();
        records += CSVSerializer::Deserialize<DataMode>(files["dataMode.csv"], "dataMode").size();
        records += CSVSerializer::Deserialize<DataMiniGameAudition>(files["dataAudition.csv"], "dataAudition")
                       .size();
        for (const auto& [name, text] : stepTables)
            records += CSVSerializer::Deserialize<DataLevelAudition>(text, name).size();
        records +=
            CSVSerializer::Deserialize<DataBackground>(files["dataBackground.csv"], "dataBackground").size();
        records +=
            CSVSerializer::Deserialize<DataLevelSnake>(files["dataMapSnake.csv"], "dataMapSnake").size();
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(ContentParseOnly)->Unit(benchmark::kMicrosecond);

// What start-up reads of the shipped content, audio included, from a cold cache: every table, the
// loading and main scenes with their panels, and every interface sound and music clip. Singers are
// not part of it: they come with their theme (ThemeEnter below).
void ContentLoadShipped(benchmark::State& state) {
    UseShippedContent();
    engine::Resources& resources = engine::Resources::Instance();
    size_t beats = 0, steps = 0, bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resources.ClearCache();
        state.ResumeTiming();
        GameDataMgr data(nullptr);
        for (const char* scene : {"Scenes/Loading", "Scenes/Home"})
            if (!resources.LoadTemplate(scene)) state.SkipWithError(scene);
        for (const auto& [sound, path] : AudioConfig::dictAudioPaths()) resources.LoadTemplate(path);
        beats = data.dictDataBeat.size();
        steps = 0;
        for (const auto& level : data.dataAuditionMode) steps += level.dataLevel.size();
        bytes = resources.CachedBytes();
        benchmark::DoNotOptimize(steps);
    }
    state.counters["beats"] = static_cast<double>(beats);
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["residentMiB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(ContentLoadShipped)->Unit(benchmark::kMillisecond);

// Entering one shipped theme, as the stage does on the way in: its singer templates decoded with
// their clips and skeleton art. residentMiB is what the theme adds to the cache; the theme is
// released (untimed) before each entry, so every entry starts from the home screen.
void ThemeEnter(benchmark::State& state) {
    UseShippedContent();
    engine::Resources& resources = engine::Resources::Instance();
    resources.ClearCache();
    GameDataMgr data(nullptr);
    const auto mode = static_cast<BeatMode>(state.range(0));
    size_t added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        data.Init();  // leaves the theme entered last: home-screen memory only
        const size_t before = resources.CachedBytes();
        state.ResumeTiming();
        data.EnterTheme(mode);
        state.PauseTiming();
        added = resources.CachedBytes() - before;
        state.ResumeTiming();
    }
    state.SetLabel(EnumToString(mode));
    state.counters["residentMiB"] = static_cast<double>(added) / (1 << 20);
}
BENCHMARK(ThemeEnter)->DenseRange(0, kModes - 1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
