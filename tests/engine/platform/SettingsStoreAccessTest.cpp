// A store the player may read but not write, or may not open at all, keeps its settings where they
// are; only real damage is set aside. And the main file alone always holds every setting.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::RunUnprivileged;
using testing_support::TempFolder;
using testing_support::WriteFile;

bool AnySetAside(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) return true;
    return false;
}

// The folder belongs to the unprivileged user of the checks, as a player's data folder would.
void HandToNobody(const fs::path& folder) {
    if (geteuid() != 0) return;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        (void)!chown(entry.path().c_str(), 65534, 65534);
    (void)!chown(folder.c_str(), 65534, 65534);
}

struct Access {
    const char* name;
    // Takes write access away, once the store is saved.
    void (*restrict)(const fs::path& folder, const fs::path& file);
    bool readable;  // whether the saved values can still be read
};

void PrintTo(const Access& access, std::ostream* out) {
    *out << access.name;
}

class SettingsWithoutWriteAccessTest : public ::testing::TestWithParam<Access> {};

TEST_P(SettingsWithoutWriteAccessTest, KeepsTheFileWhereItIsAndReadsWhatItCan) {
    TempFolder folder;
    chmod(folder.path().c_str(), 0755);
    const fs::path file = folder / "settings.db";
    HandToNobody(folder.path());
    const std::string complaint = RunUnprivileged([&]() -> std::string {
        {
            SettingsStore store;
            if (!store.Open(file)) return "the healthy store did not open";
            store.SetInt("Sound", 0);
            store.SetString("DailyRefresh", "2026-12-25 10:00:00");
        }
        // A writer that ends without closing its store leaves the write-ahead log beside it.
        const pid_t writer = fork();
        if (writer == 0) {
            auto* store = new SettingsStore;
            store->Open(file);
            store->SetInt("BestScoreLevelSnake_2", 60);
            _exit(0);
        }
        int status = 0;
        waitpid(writer, &status, 0);
        const std::string before = ReadFile(file);
        GetParam().restrict(folder.path(), file);

        log::Capture log;
        SettingsStore store;
        if (store.Open(file)) return "claimed to persist without write access";
        if (AnySetAside(folder.path())) return "a healthy store was set aside: " + log.text();
        if (log.Contains("damaged")) return "called damaged: " + log.text();
        if (!log.Contains("SETTINGS: ")) return "nothing said in the log";
        if (GetParam().readable) {
            if (store.GetInt("Sound", 1) != 0 || store.GetString("DailyRefresh") != "2026-12-25 10:00:00" ||
                store.GetInt("BestScoreLevelSnake_2") != 60)
                return "the saved settings read as defaults: " + log.text();
            if (!log.Contains("read only")) return "the read-only state is not said: " + log.text();
        }
        store.SetInt("Sound", 1);
        if (store.GetInt("Sound") != 1) return "a write does not hold for the run";
        chmod(file.c_str(), 0644);
        if (ReadFile(file) != before) return "the file was changed";
        return "";
    });
    EXPECT_EQ(complaint, "");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SettingsWithoutWriteAccessTest,
    ::testing::Values(Access{"ReadOnlyFolder",
                             [](const fs::path& folder, const fs::path& file) {
                                 chmod(file.c_str(), 0444);
                                 chmod(folder.c_str(), 0555);
                             },
                             true},
                      Access{"ReadOnlyFile",
                             [](const fs::path&, const fs::path& file) { chmod(file.c_str(), 0444); }, true},
                      Access{"NoPermissionAtAll",
                             [](const fs::path&, const fs::path& file) { chmod(file.c_str(), 0000); },
                             false}),
    [](const ::testing::TestParamInfo<Access>& info) { return std::string(info.param.name); });

TEST(SettingsStoreFileTest, TheMainFileAloneHoldsEveryWriteWhileTheStoreIsOpen) {
    TempFolder folder;
    SettingsStore store;
    ASSERT_TRUE(store.Open(folder / "settings.db"));
    for (int level = 0; level < 20; ++level)
        store.SetInt("BestScoreLevelSnake_" + std::to_string(level), level * 10);
    store.SetString("DailyRefresh", "2026-12-25 10:00:00");

    // A backup that copies settings.db and nothing beside it.
    fs::create_directory(folder / "copy");
    fs::copy_file(folder / "settings.db", folder / "copy" / "settings.db");
    SettingsStore copy;
    ASSERT_TRUE(copy.Open(folder / "copy" / "settings.db"));
    EXPECT_EQ(copy.GetInt("BestScoreLevelSnake_19"), 190);
    EXPECT_EQ(copy.GetString("DailyRefresh"), "2026-12-25 10:00:00");
    EXPECT_EQ(copy.Keys().size(), 21u);
}

TEST(SettingsStoreFileTest, AnEmptyFileStartsEmptyAndSaysSo) {
    TempFolder folder;
    WriteFile(folder / "settings.db", "");
    log::Capture log;
    SettingsStore store;
    ASSERT_TRUE(store.Open(folder / "settings.db"));
    EXPECT_TRUE(log.Contains("SETTINGS: " + (folder / "settings.db").string() + " is empty")) << log.text();
    EXPECT_TRUE(store.Keys().empty());
}

}  // namespace
}  // namespace engine
