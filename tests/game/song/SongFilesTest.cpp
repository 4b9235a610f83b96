/*
 * Checks the saving and listing of songs on real files, with no game running. Awkward titles are
 * turned into file name stems and then saved, unusable folders and empty takes are refused, and a
 * library index is written, reread and finally damaged. Each test has its own temporary folder,
 * and one library object passes its state to the next only through the index file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/song/SongLibrary.h"
#include "game/song/SongSaver.h"
#include "support/TempFolder.h"

namespace game {
namespace {

namespace fs = std::filesystem;

SongTake ShortTake() {
    SongTake take;
    take.sampleRate = 48000;
    take.theme = BeatMode::Office;
    take.samples.assign(2 * 4800, int16_t{8192});
    take.madeAt = 1767000000;
    take.mixCode = "bsAQAFCAAAAAAAAAAAgCg_";
    return take;
}

TEST(SongSaver, TitlesBecomeFileNamesThatStayInTheFolder) {
    // Runs of characters unfit for a file name become one space, repeated dots become one, and
    // spaces and dots at the ends go: "../../etc/passwd" ends as "etc passwd". A title with
    // nothing left gets the default stem.
    const struct {
        std::string title;
        std::string stem;
    } cases[] = {
        {"Gym mix 2026-12-25 23:40", "Gym mix 2026-12-25 23 40"},
        {"../../etc/passwd", "etc passwd"},
        {"../x", "x"},
        {"/", "Beat Stage mix"},
        {"..", "Beat Stage mix"},
        {"a/b\\c", "a b c"},
        {"tab\there\nnew\x7f", "tab here new"},
        {".hidden", "hidden"},
        {"trailing dots...", "trailing dots"},
        {"what?*<>|\"", "what"},
        {"", "Beat Stage mix"},
        {"x..y", "x.y"},
        {"Café déjà vu", "Café déjà vu"},
    };
    for (const auto& c : cases) {
        const std::string stem = SongSaver::SafeFileStem(c.title);
        EXPECT_EQ(stem, c.stem) << c.title;
        EXPECT_EQ(stem.find(".."), std::string::npos) << c.title;
    }
    // Long names are cut at a character boundary.
    std::string longTitle;
    for (int i = 0; i < 100; ++i) longTitle += "é";
    const std::string cut = SongSaver::SafeFileStem(longTitle);
    EXPECT_LE(cut.size(), SongSaver::kMaxStemBytes);
    // Each "é" takes two bytes in UTF-8, so an odd length would mean the cut had split one.
    EXPECT_EQ(cut.size() % 2, 0u);

    testing_support::TempFolder dir;
    // One folder serves all the cases, so "/", ".." and "" compete for the default name and the
    // second of them must take "(2)".
    for (const auto& c : cases) {
        std::string error;
        const auto saved = SongSaver::Save(ShortTake(), c.title, true, dir.path(), &error);
        ASSERT_TRUE(saved.has_value()) << c.title << ": " << error;
        EXPECT_EQ(saved->ogg.parent_path(), dir.path()) << c.title;
        EXPECT_TRUE(fs::is_regular_file(saved->ogg) && fs::is_regular_file(saved->wav)) << c.title;
    }
    // Names already taken are numbered, nothing is overwritten.
    EXPECT_TRUE(fs::exists(dir.path() / "Beat Stage mix (2).ogg"));
}

TEST(SongSaver, AFolderThatCannotBeWrittenIsReportedAndLeavesNothing) {
    testing_support::TempFolder dir;
    // A path below a plain file cannot be created whatever the user's rights, so the failure does
    // not depend on who runs the test.
    const fs::path notAFolder = dir.path() / "file.txt";
    std::ofstream(notAFolder) << "x";
    std::string error;
    EXPECT_FALSE(SongSaver::Save(ShortTake(), "Song", true, notAFolder / "Beat Stage", &error).has_value());
    EXPECT_NE(error.find("Beat Stage"), std::string::npos) << error;
    EXPECT_FALSE(SongSaver::Save(SongTake{}, "Empty", false, dir.path(), &error).has_value());
    // The one entry left is file.txt itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(SongLibrary, SurvivesRestartsMissingFilesAndADamagedIndex) {
    testing_support::TempFolder dir;
    const fs::path index = dir.path() / SongLibrary::kIndexName;
    std::string error;
    const auto saved = SongSaver::Save(ShortTake(), "First", false, dir.path(), &error);
    ASSERT_TRUE(saved);
    {
        SongLibrary library(index);
        ASSERT_TRUE(
            library.Add({"First", saved->ogg.string(), "", "bsCODE", "Office", 0.1, 1767000000}, &error))
            << error;
        // A song whose file is absent is still accepted and stays in the list, only marked as
        // missing.
        ASSERT_TRUE(library.Add({"Gone", (dir.path() / "gone.ogg").string(), "", "", "Gym", 3, 1}, &error));
        ASSERT_TRUE(library.Rename(0, "First, renamed", &error));
        EXPECT_EQ(library.lastFile(), (dir.path() / "gone.ogg").string());
    }
    SongLibrary again(index);  // a new run
    ASSERT_EQ(again.entries().size(), 2u);
    EXPECT_EQ(again.entries()[0].title, "First, renamed");
    EXPECT_EQ(again.entries()[0].mixCode, "bsCODE");
    EXPECT_FALSE(again.entries()[0].IsMissing());
    EXPECT_TRUE(again.entries()[1].IsMissing());
    ASSERT_TRUE(again.Remove(0, &error));
    EXPECT_FALSE(fs::exists(saved->ogg));  // deleting a song deletes its file
    // Another library reads the index while `again` is still alive, so the removal must have been
    // written at once.
    EXPECT_EQ(SongLibrary(index).entries().size(), 1u);

    // The temporary stream closes at the end of the statement, so the damage is on disk before the
    // library loads it. The bad index is set aside as ".bad" and the list starts empty but usable.
    std::ofstream(index) << "{ not json";
    SongLibrary damaged(index);
    EXPECT_TRUE(damaged.entries().empty());
    EXPECT_TRUE(fs::exists(index.string() + ".bad"));
    EXPECT_TRUE(damaged.Add({"New", saved->ogg.string(), "", "", "Gym", 1, 2}, &error)) << error;
}

}  // namespace
}  // namespace game
