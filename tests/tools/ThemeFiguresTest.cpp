// The ten themes as the build rendered them, held to what a balanced band needs: no DC, solo beats
// within a few LU of each other, headroom for any eight together, one full-stage loudness for every
// theme, safe in mono, and no clip that another theme also plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "BeatSheet.h"
#include "Loudness.h"
#include "SoundFigures.h"

namespace assetgen {
namespace {

namespace fs = std::filesystem;

std::vector<BeatSheet> ThemeSheets() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(BEATSTAGE_ASSETS_DIR) / "Beats"))
        if (entry.is_directory())
            files.push_back(entry.path() / (entry.path().filename().string() + ".beats.json"));
    std::sort(files.begin(), files.end());
    std::vector<BeatSheet> sheets;
    for (const fs::path& f : files) sheets.push_back(LoadBeatSheet(f));
    return sheets;
}

std::vector<float> Sequence(const std::vector<std::vector<float>>& clips) {
    std::vector<float> all;
    for (const auto& c : clips) all.insert(all.end(), c.begin(), c.end());
    return all;
}

TEST(ThemeFiguresTest, EveryClipIsFreeOfDcAndNoClipIsAnotherThemesToo) {
    const std::vector<BeatSheet> sheets = ThemeSheets();
    ASSERT_EQ(sheets.size(), 10u);
    std::map<std::string, std::string> ownerOfBytes;  // file bytes -> the theme and clip that has them
    for (const BeatSheet& sheet : sheets)
        for (const BeatSpec& beat : sheet.beats)
            for (size_t c = 0; c < beat.clipCount(); ++c) {
                const fs::path file = fs::path(BEATSTAGE_GENERATED_DIR) / (ClipPath(sheet, beat, c) + ".wav");
                std::ifstream in(file, std::ios::binary);
                ASSERT_TRUE(in) << file;
                const std::string bytes{std::istreambuf_iterator<char>(in), {}};
                const std::string name = sheet.mode + "/" + beat.id + "_" + std::to_string(c);
                const auto [it, fresh] = ownerOfBytes.emplace(bytes, name);
                EXPECT_TRUE(fresh || it->second.substr(0, it->second.find('/')) == sheet.mode)
                    << name << " is the same clip as " << it->second;
            }
    for (const BeatSheet& sheet : sheets) {
        const SheetClips clips = ReadSheetClips(sheet, BEATSTAGE_GENERATED_DIR);
        for (size_t b = 0; b < clips.size(); ++b)
            for (const auto& clip : clips[b]) {
                double sum[2] = {0, 0};
                for (size_t i = 0; i < clip.size(); ++i) sum[i % 2] += clip[i];
                for (double s : sum)
                    EXPECT_LT(std::abs(s) / static_cast<double>(clip.size() / 2), 0.001) << sheet.beats[b].id;
            }
    }
}

TEST(ThemeFiguresTest, EveryThemeIsBalancedWithHeadroomAndTheFullStagesMatch) {
    std::map<std::string, double> fullStage;
    for (const BeatSheet& sheet : ThemeSheets()) {
        const SheetClips clips = ReadSheetClips(sheet, BEATSTAGE_GENERATED_DIR);
        double loudest = -200, quietest = 200;
        for (size_t b = 0; b < clips.size(); ++b) {
            const std::vector<float> seq = Sequence(clips[b]);
            const double lufs = LoopLoudness(seq);
            loudest = std::max(loudest, lufs), quietest = std::min(quietest, lufs);
            EXPECT_LE(MonoLoss(seq), 1.5) << sheet.beats[b].id << " loses too much summed to mono";
        }
        EXPECT_LE(loudest - quietest, 4.0) << sheet.mode << ": solo beats spread too far";
        EXPECT_LT(LinearToDb(WorstStackPeak(sheet, clips, 8)), -1.0)
            << sheet.mode << ": eight beats can clip";
        fullStage[sheet.mode] = LoopLoudness(FullStageMix(sheet, clips));
    }
    double mean = 0;
    for (const auto& [mode, lufs] : fullStage) mean += lufs / static_cast<double>(fullStage.size());
    for (const auto& [mode, lufs] : fullStage)
        EXPECT_NEAR(lufs, mean, 1.0) << mode << ": a full stage at " << lufs << " LUFS";
}

}  // namespace
}  // namespace assetgen
