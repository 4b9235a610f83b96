// Files and folders of ours are never someone else's: a planted link or a folder that another user
// holds or can enter is refused, not followed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/PrivateFile.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

// TMPDIR pointed at a folder of the test for its lifetime.
class TemporaryDirectoryAt {
  public:
    explicit TemporaryDirectoryAt(const fs::path& folder) {
        if (const char* old = std::getenv("TMPDIR")) previous_ = old;
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryDirectoryAt() {
        if (previous_)
            setenv("TMPDIR", previous_->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

  private:
    std::optional<std::string> previous_;
};

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    lstat(path.c_str(), &info);
    return info.st_mode;
}

TEST(DataDirFallbackTest, IsAPrivateFolderAndNeverOneThatIsPlantedOrShared) {
    struct Case {
        const char* name;
        void (*plant)(const fs::path& usual, const fs::path& victim);
        bool usualAccepted;
    };
    const Case cases[] = {
        {"nothing there yet", [](const fs::path&, const fs::path&) {}, true},
        {"our own private folder from an earlier run",
         [](const fs::path& usual, const fs::path&) { mkdir(usual.c_str(), 0700); }, true},
        {"a link to another folder",
         [](const fs::path& usual, const fs::path& victim) { fs::create_directory_symlink(victim, usual); },
         false},
        {"a folder anyone can write",
         [](const fs::path& usual, const fs::path&) {
             mkdir(usual.c_str(), 0700);
             chmod(usual.c_str(), 0777);
         },
         false},
        {"a file", [](const fs::path& usual, const fs::path&) { WriteFile(usual, "x"); }, false},
        {"another user's folder",
         [](const fs::path& usual, const fs::path&) {
             mkdir(usual.c_str(), 0700);
             if (geteuid() == 0) (void)!chown(usual.c_str(), 4321, 4321);
         },
         geteuid() != 0},  // without root the folder stays ours
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        TemporaryDirectoryAt tmpdir(temp.path());
        fs::create_directory(temp / "victim");
        WriteFile(temp / "blocker", "in the way");
        const fs::path usual = temp / ("beatstage-" + std::to_string(getuid()));
        c.plant(usual, temp / "victim");

        log::Capture log;
        const fs::path chosen = DataDir::Resolve({temp / "blocker" / "data", "", ""});
        EXPECT_EQ(chosen == usual, c.usualAccepted) << chosen;
        EXPECT_EQ(chosen.parent_path(), temp.path());
        EXPECT_TRUE(S_ISDIR(ModeOf(chosen))) << "not a real folder";
        EXPECT_EQ(ModeOf(chosen) & 077, 0u) << "others can enter";
        EXPECT_TRUE(fs::is_empty(temp / "victim"));
        EXPECT_TRUE(log.Contains("DATA: could not create"));
    }
}

TEST(ReplaceFileTest, WritesWholeThroughAFreshFileAndNeverThroughAPlantedLink) {
    TempFolder folder;
    const fs::path target = folder / "remote-config.json";
    WriteFile(folder / "victim", "someone else's");
    // The names a predictable writer would have used.
    fs::create_symlink(folder / "victim", folder / "remote-config.json.tmp");
    WriteFile(target, "old");

    std::string problem;
    ASSERT_TRUE(ReplaceFile(target, "new contents", problem)) << problem;
    EXPECT_EQ(ReadFile(target), "new contents");
    EXPECT_EQ(ReadFile(folder / "victim"), "someone else's");
    EXPECT_EQ(ModeOf(target) & 077, 0u);
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        files += entry.is_regular_file() || entry.is_symlink();
    EXPECT_EQ(files, 3u) << "a temporary file was left behind";

    EXPECT_FALSE(ReplaceFile(folder / "no-such-folder" / "x", "y", problem));
    EXPECT_NE(problem.find("no-such-folder"), std::string::npos) << problem;
}

}  // namespace
}  // namespace engine
