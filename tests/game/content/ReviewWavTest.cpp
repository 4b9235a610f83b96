// The per-theme listening WAVs the build writes to Review/<Theme>: every beat of the theme soloed for
// one full clip sequence, in sheet order, then the sheet's review set together for two passes of its
// longest sequence (at least four steps). Checked for their exact length, for every solo being heard
// and for the ensemble staying under the ceiling instead of clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/resources/Resources.h"
#include "game/content/BeatSheets.h"
#include "game/content/ClipMeasure.h"

namespace game::content {
namespace {

constexpr int kRate = 48000;
constexpr double kCeilingDb = -1.0;
constexpr double kAudibleDb = -40.0;
// One step of the 16-bit quantiser over the ceiling.
const double kCeiling = std::pow(10.0, kCeilingDb / 20) + 1.0 / 32767;

class ReviewWavTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Resources::Instance().ClearCache();
        engine::Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
    }
    void TearDown() override { engine::Resources::Instance().ClearCache(); }
};

int64_t Round(double frames) {
    return static_cast<int64_t>(std::llround(frames));
}

std::vector<std::string> ReviewSet(const Sheet& sheet) {
    std::ifstream in(sheet.file);
    return nlohmann::json::parse(in).value("review", std::vector<std::string>{});
}

struct Section {
    std::string label;
    int64_t start = 0;
    int64_t frames = 0;
};

std::vector<Section> ExpectedSections(const Sheet& sheet) {
    std::vector<Section> sections;
    int64_t at = 0;
    for (const SheetBeat& beat : sheet.beats) {
        const int64_t frames =
            beat.clipCount * Round(beat.cycleLoop * static_cast<double>(sheet.timeLoop) * kRate);
        sections.push_back({beat.id, at, frames});
        at += frames;
    }
    int longest = 1;
    for (const std::string& id : ReviewSet(sheet))
        for (const SheetBeat& beat : sheet.beats)
            if (beat.id == id) longest = std::max(longest, beat.cycleLoop * beat.clipCount);
    const int steps = std::max(4, 2 * longest);
    sections.push_back({"together", at, steps * Round(static_cast<double>(sheet.timeLoop) * kRate)});
    return sections;
}

// The review as the build writes it: a canonical 44-byte header, then 16-bit stereo frames at 48 kHz.
struct Wav16 {
    std::string bytes;
    int64_t frames() const { return static_cast<int64_t>((bytes.size() - 44) / 4); }
    uint32_t Field(size_t at, size_t size) const {
        uint32_t v = 0;
        for (size_t i = 0; i < size; ++i)
            v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
        return v;
    }
    bool IsStereo16At48k() const {
        return bytes.size() >= 44 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0 &&
               bytes.compare(36, 4, "data") == 0 && Field(22, 2) == 2 && Field(24, 4) == kRate &&
               Field(34, 2) == 16;
    }
    double PeakOf(const Section& s) const {
        int peak = 0;
        for (int64_t i = 2 * s.start; i < 2 * (s.start + s.frames); ++i) {
            int16_t v;
            std::memcpy(&v, bytes.data() + 44 + 2 * i, 2);
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        }
        return peak / 32767.0;
    }
};

TEST_F(ReviewWavTest, EveryThemeHasItsReviewOfTheExpectedLengthHeardAndUnclipped) {
    const std::vector<Sheet> sheets = LoadThemeSheets();
    ASSERT_EQ(sheets.size(), 10u);
    for (const Sheet& sheet : sheets) {
        SCOPED_TRACE(sheet.mode);
        EXPECT_EQ(ReviewSet(sheet).size(), 6u) << "six beats together";
        const std::optional<std::string> bytes =
            engine::Resources::Instance().LoadBytes("Review/" + sheet.mode + ".wav");
        ASSERT_TRUE(bytes);
        const Wav16 review{*bytes};
        ASSERT_TRUE(review.IsStereo16At48k());
        const std::vector<Section> sections = ExpectedSections(sheet);
        ASSERT_EQ(review.frames(), sections.back().start + sections.back().frames);
        for (const Section& section : sections) {
            const double peak = review.PeakOf(section);
            EXPECT_GT(ToDb(peak), kAudibleDb) << section.label << " is not heard";
            EXPECT_LE(peak, kCeiling) << section.label << " passes the ceiling";
        }
    }
}

}  // namespace
}  // namespace game::content
