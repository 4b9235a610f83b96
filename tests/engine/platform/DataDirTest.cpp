#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;
using testing_support::WriteFile;

TEST(DataDirTest, ChoosesTheFlagThenXdgThenHome) {
    struct Case {
        const char* name;
        DataDir::Sources sources;
        fs::path expected;
    };
    const Case cases[] = {
        {"flag wins", {"/srv/run/data", "/xdg", "/home/p"}, "/srv/run/data"},
        {"relative flag is taken from the working folder",
         {"run/../data", "/xdg", "/home/p"},
         fs::current_path() / "data"},
        {"xdg", {std::nullopt, "/xdg", "/home/p"}, "/xdg/beatstage"},
        {"relative xdg is ignored", {std::nullopt, "xdg", "/home/p"}, "/home/p/.local/share/beatstage"},
        {"empty flag falls through", {fs::path(), "", "/home/p"}, "/home/p/.local/share/beatstage"},
        {"nothing at all", {std::nullopt, "", ""}, fs::temp_directory_path() / "beatstage"},
    };
    for (const Case& c : cases) EXPECT_EQ(DataDir::Choose(c.sources), c.expected) << c.name;
}

TEST(DataDirTest, ResolveCreatesTheFolder) {
    TempFolder folder;
    const fs::path wanted = folder / "a/b/data";
    EXPECT_EQ(DataDir::Resolve({wanted, "", ""}), wanted);
    EXPECT_TRUE(fs::is_directory(wanted));
    EXPECT_EQ(DataDir::Resolve({std::nullopt, (folder / "xdg").string(), ""}), folder / "xdg/beatstage");
    EXPECT_TRUE(fs::is_directory(folder / "xdg/beatstage"));
}

TEST(DataDirTest, UncreatableFolderFallsBackUnderTemp) {
    TempFolder folder;
    WriteFile(folder / "file", "in the way");
    const fs::path fallback = fs::temp_directory_path() / ("beatstage-" + std::to_string(getuid()));
    const bool fallbackExisted = fs::exists(fallback);

    log::Capture log;
    EXPECT_EQ(DataDir::Resolve({folder / "file/data", "", ""}), fallback);
    EXPECT_TRUE(fs::is_directory(fallback));
    EXPECT_TRUE(log.Contains("DATA: could not create " + (folder / "file/data").string()));
    if (!fallbackExisted) fs::remove(fallback);
}

}  // namespace
}  // namespace engine
