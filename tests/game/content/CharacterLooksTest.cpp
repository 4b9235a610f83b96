// No two singers of a theme look alike: their authored traits differ in several visible ways, and
// their rendered poses and icons differ in many pixels. A failure names the two beats.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/resources/ImageDecoder.h"
#include "game/content/BeatSheets.h"

namespace game {
namespace {

// Traits are compared as text by these keys. A key absent from both the singer and the base counts
// as an empty string, so two singers that both lack a prop are equal in it.
const std::vector<std::string> kVisibleTraits = {"p",    "skin", "body", "hairStyle",
                                                 "face", "hat",  "prop", "propL"};

// A theme's singers as authored: each singer's entry over the theme's base.
std::map<std::string, nlohmann::json> LooksOf(const std::string& mode) {
    // The function returns a value, so a fatal ASSERT cannot be used here. A missing file is
    // recorded as a failure and gives an empty map, which has no pairs to compare.
    const std::string file = std::string(BEATSTAGE_ASSETS_DIR) + "/Characters/" + mode + ".chars.json";
    std::ifstream in(file);
    EXPECT_TRUE(in) << "no look file " << file;
    if (!in) return {};
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::map<std::string, nlohmann::json> looks;
    for (const nlohmann::json& singer : doc.at("singers")) {
        nlohmann::json look = doc.at("base");
        // The singer's keys replace those of the base at the top level only: a nested object is
        // replaced as a whole and not merged. A second singer with the same id would overwrite the
        // first, which makes the map smaller than the sheet's beat list.
        look.update(singer);
        looks[singer.at("id").get<std::string>()] = look;
    }
    return looks;
}

// Reads straight from the generated folder, not through Resources, so no roots need to be set.
// Returns null when the file cannot be opened.
std::shared_ptr<engine::Texture> Picture(const std::string& relative) {
    std::ifstream in(std::string(BEATSTAGE_GENERATED_DIR) + "/" + relative, std::ios::binary);
    if (!in) return nullptr;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return engine::DecodeImage(bytes, relative);
}

// Mean absolute difference per channel, 0..255.
double Difference(const engine::Texture& a, const engine::Texture& b) {
    // Pictures of different sizes count as entirely different. 255 is the largest possible mean,
    // so such a pair passes any of the minimums.
    if (a.width != b.width || a.height != b.height) return 255;
    double sum = 0;
    // Alpha is weighed like the colour channels, so a different outline counts as well. A mean of
    // 4 is reached, for example, when about 1.6% of the values flip between 0 and 255.
    for (size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
    return sum / static_cast<double>(a.rgba.size());
}

// One kind of rendered picture: how to find it for a theme and beat, and how far two of them must
// be apart. The path is a plain function pointer, so the lambdas in the table cannot capture
// anything.
struct PictureKind {
    const char* what;
    std::string (*path)(const std::string& mode, const std::string& id);
    double minimumDifference;
};

const PictureKind kPictures[] = {
    {"pose",
     [](const std::string& m, const std::string& id) { return "Review/Singers/" + m + "/" + id + ".png"; },
     4.0},
    {"icon", [](const std::string& m, const std::string& id) { return "Icons/" + m + "/" + id + ".png"; },
     8.0},
};

TEST(CharacterLooksTest, EveryBeatHasALook) {
    for (const content::Sheet& sheet : content::LoadThemeSheets()) {
        const auto looks = LooksOf(sheet.mode);
        // Equal counts together with the lookup of each beat rule out both a beat without a look
        // and a look without a beat.
        EXPECT_EQ(looks.size(), sheet.beats.size()) << sheet.mode;
        for (const content::SheetBeat& beat : sheet.beats) EXPECT_TRUE(looks.count(beat.id)) << beat.id;
    }
}

TEST(CharacterLooksTest, SingersOfAThemeDifferInAtLeastThreeVisibleTraits) {
    for (const content::Sheet& sheet : content::LoadThemeSheets()) {
        const auto looks = LooksOf(sheet.mode);
        for (auto a = looks.begin(); a != looks.end(); ++a)
            for (auto b = std::next(a); b != looks.end(); ++b) {
                std::vector<std::string> differing;
                for (const std::string& trait : kVisibleTraits)
                    if (a->second.value(trait, "") != b->second.value(trait, "")) differing.push_back(trait);
                EXPECT_GE(differing.size(), 3u) << a->first << " and " << b->first << " differ only in "
                                                << ::testing::PrintToString(differing);
            }
    }
}

TEST(CharacterLooksTest, RenderedSingersOfAThemeDoNotLookAlike) {
    for (const PictureKind& kind : kPictures) {
        for (const content::Sheet& sheet : content::LoadThemeSheets()) {
            std::vector<std::pair<std::string, std::shared_ptr<engine::Texture>>> pictures;
            for (const content::SheetBeat& beat : sheet.beats) {
                auto picture = Picture(kind.path(sheet.mode, beat.id));
                // The pictures of a theme are loaded and checked before any comparison, because
                // the loop below dereferences them.
                ASSERT_NE(picture, nullptr) << "no " << kind.what << " of " << beat.id;
                pictures.emplace_back(beat.id, picture);
            }
            for (size_t i = 0; i < pictures.size(); ++i)
                for (size_t j = i + 1; j < pictures.size(); ++j)
                    EXPECT_GT(Difference(*pictures[i].second, *pictures[j].second), kind.minimumDifference)
                        << "the " << kind.what << "s of " << pictures[i].first << " and " << pictures[j].first
                        << " look alike";
        }
    }
}

}  // namespace
}  // namespace game
