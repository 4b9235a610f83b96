/*
 * Exercises the file helpers against a real temporary folder: writing, reading, deleting and the
 * check on relative paths. Where a test concerns one direction only, the other side goes through
 * the testing_support helpers, so a mistake in FileUltil cannot hide itself. Failures are expected
 * as filesystem_error exceptions, while deleting something absent counts as success.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/services/FileUltil.h"
#include "support/TempFolder.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;

TEST(FileUltilTest, WriteFileIntoAFolderThatDoesNotExistCreatesItFirst) {
    TempFolder dir;
    fs::path file = dir / "a/b/c/save.txt";
    // Shows that no part of the path exists yet, so the folders found later come from WriteFile.
    ASSERT_FALSE(fs::exists(dir / "a"));
    FileUltil::WriteFile(file, std::string_view("first"));
    EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
    EXPECT_EQ(FileUltil::ReadFile(file), "first");
}

TEST(FileUltilTest, AnExistingFileIsOverwrittenWholeWithOrWithoutReplace) {
    for (bool isReplace : {false, true}) {
        SCOPED_TRACE(isReplace);
        TempFolder dir;
        fs::path file = dir / "f.bin";
        // The old text has 25 characters and the new one 3; a write that did not truncate would
        // leave 22 old ones behind.
        testing_support::WriteFile(file, "a much longer old content");
        FileUltil::WriteFile(file, std::string_view("new"), isReplace);
        EXPECT_EQ(testing_support::ReadFile(file), "new");
    }
}

TEST(FileUltilTest, BytesRoundTripUnchanged) {
    TempFolder dir;
    // Zero bytes would cut a C string short, line endings could change in text mode, and 0x80 and
    // 0xFF lie outside ASCII.
    std::vector<uint8_t> bytes{0, 1, 0xFF, '\n', '\r', 0x80, 0};
    FileUltil::WriteFile(dir / "raw.bin", bytes);
    EXPECT_EQ(FileUltil::ReadFileByte(dir / "raw.bin"), bytes);
    EXPECT_EQ(FileUltil::ReadFile(dir / "raw.bin").size(), bytes.size());
}

TEST(FileUltilTest, ExistsAndDeleteTellFilesFromFolders) {
    TempFolder dir;
    FileUltil::WriteFile(dir / "x/y.txt", std::string_view("y"));
    EXPECT_TRUE(FileUltil::IsFileExists(dir / "x/y.txt"));
    EXPECT_FALSE(FileUltil::IsFileExists(dir / "x"));  // a folder is not a file
    EXPECT_FALSE(FileUltil::IsFileExists(dir / "none"));
    // A folder is refused with an exception, whereas a missing file is accepted silently.
    EXPECT_THROW(FileUltil::DeleteFile(dir / "x"), fs::filesystem_error);
    EXPECT_NO_THROW(FileUltil::DeleteFile(dir / "none"));
    FileUltil::DeleteFile(dir / "x/y.txt");
    EXPECT_FALSE(fs::exists(dir / "x/y.txt"));
    FileUltil::WriteFile(dir / "x/z/w.txt", std::string_view("w"));
    FileUltil::DeleteFolder(dir / "x");
    EXPECT_FALSE(fs::exists(dir / "x"));
    EXPECT_NO_THROW(FileUltil::DeleteFolder(dir / "x"));  // absent: nothing to do
}

TEST(FileUltilTest, PlatformErrorsReachTheCaller) {
    TempFolder dir;
    EXPECT_THROW(FileUltil::ReadFile(dir / "missing.txt"), fs::filesystem_error);
    EXPECT_THROW(FileUltil::ReadFileByte(dir / "missing.txt"), fs::filesystem_error);
    // An existing path is not enough: reading a folder must fail too.
    EXPECT_THROW(FileUltil::ReadFile(dir.path()), fs::filesystem_error);
    // A regular file stands where the parent folder would have to be, so it cannot be created.
    testing_support::WriteFile(dir / "plain", "a file where a folder is needed");
    EXPECT_THROW(FileUltil::WriteFile(dir / "plain/inner.txt", std::string_view("x")), fs::filesystem_error);
}

TEST(FileUltilTest, PathInDataFolderKeepsOutsideInputInsideTheFolder) {
    const fs::path data = "/data/beatstage";
    struct Case {
        const char* relative;
        std::optional<fs::path> expected;
    };
    // Dots inside a name are harmless, so "a..b/c" passes. "cache/../../outside" goes down one
    // level and up two, ending beside the data folder, and is refused. Empty and absolute input is
    // refused as well.
    const Case cases[] = {
        {"cache/img.png", data / "cache/img.png"},
        {"a..b/c", data / "a..b/c"},
        {"", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"../outside", std::nullopt},
        {"cache/../../outside", std::nullopt},
        {"..", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        EXPECT_EQ(FileUltil::PathInDataFolder(data, c.relative), c.expected);
    }
}

}  // namespace
}  // namespace game
