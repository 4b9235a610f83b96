#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

std::vector<fs::path> SetAsideFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("settings.db.damaged-"))
            found.push_back(entry.path());
    return found;
}

void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

void WriteHealthyStore(const fs::path& file) {
    SettingsStore store;
    store.Open(file);
    for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(60, 'v'));
}

// The table sits right after the schema page; smashing it leaves a file that still looks like SQLite.
void SmashSecondPage(const fs::path& file) {
    std::string bytes = ReadFile(file);
    ASSERT_GT(bytes.size(), 8192u);
    for (size_t i = 4096; i < 8192; ++i) bytes[i] = static_cast<char>(0xA5 ^ (i & 0xff));
    WriteFile(file, bytes);
}

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> make;
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class DamagedSettingsStoreTest : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedSettingsStoreTest, IsSetAsideAndReplacedByAWorkingEmptyStore) {
    TempFolder folder;
    const fs::path file = folder / "settings.db";
    GetParam().make(file);
    const bool wasFile = fs::is_regular_file(file);
    const std::string original = wasFile ? ReadFile(file) : "";

    SettingsStore store;
    {
        log::Capture log;
        EXPECT_TRUE(store.Open(file));
        EXPECT_TRUE(log.Contains("SETTINGS: damaged store set aside as " + file.string() + ".damaged-"))
            << log.text();
        EXPECT_TRUE(log.Contains("; starting empty"));
    }
    EXPECT_TRUE(store.isPersistent());
    EXPECT_TRUE(store.Keys().empty());

    const auto aside = SetAsideFiles(folder.path());
    ASSERT_EQ(aside.size(), 1u);
    if (wasFile) {
        EXPECT_TRUE(ReadFile(aside[0]) == original) << "the set-aside file was changed";
    }

    store.SetInt("FirstPlay", 0);
    store.Close();
    log::Capture log;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetInt("FirstPlay", 9), 0);
    EXPECT_FALSE(log.Contains("damaged"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedSettingsStoreTest,
    ::testing::Values(
        Damage{"NotADatabase", [](const fs::path& f) { WriteFile(f, std::string(3000, 'x') + "\n"); }},
        Damage{"CorruptPage",
               [](const fs::path& f) {
                   WriteHealthyStore(f);
                   SmashSecondPage(f);
               }},
        Damage{"ForeignTables", [](const fs::path& f) { RunSql(f, "CREATE TABLE scores (x);"); }},
        Damage{"SettingsTableOfAnotherShape",
               [](const fs::path& f) {
                   RunSql(f, "CREATE TABLE settings (k, v, extra); PRAGMA user_version=1;");
               }},
        Damage{"NewerFormat",
               [](const fs::path& f) {
                   WriteHealthyStore(f);
                   RunSql(f, "PRAGMA user_version=2;");
               }},
        Damage{"FolderInTheWay", [](const fs::path& f) { fs::create_directory(f); }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// Hundreds of pages, so that a kill often lands inside a write; one cut short would show as a payload
// that does not match its count.
std::string PayloadFor(int64_t count) {
    std::string payload = std::to_string(count) + ":";
    while (payload.size() < 1000000) payload += static_cast<char>('a' + (count + payload.size()) % 26);
    return payload;
}

int64_t CountOf(const std::string& payload) {
    return std::stoll(payload.substr(0, payload.find(':')));
}

[[noreturn]] void WriteUntilKilled(const fs::path& file) {
    SettingsStore store;
    store.Open(file);
    for (int64_t count = store.GetInt("count") + 1;; ++count) {
        store.SetInt("count", count);
        store.SetString("payload", PayloadFor(count));
    }
}

TEST(SettingsStoreCrashTest, KillingTheWriterLeavesEachKeyAtAnOldOrNewCompleteValue) {
    TempFolder folder;
    const fs::path file = folder / "settings.db";
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> killAfterMicros(1000, 40000);
    int64_t lastCount = 0, lastPayloadCount = 0;

    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) WriteUntilKilled(file);
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        log::Capture log;
        SettingsStore store;
        ASSERT_TRUE(store.Open(file));
        ASSERT_FALSE(log.Contains("SETTINGS:")) << log.text();
        const int64_t count = store.GetInt("count");
        EXPECT_GE(count, lastCount);
        if (store.HasKey("payload")) {
            const std::string payload = store.GetString("payload");
            const int64_t payloadCount = CountOf(payload);
            EXPECT_TRUE(payload == PayloadFor(payloadCount)) << "payload " << payloadCount << " is torn";
            // Written after its count, so never ahead of it, and never older than last round's.
            EXPECT_LE(payloadCount, count);
            EXPECT_GE(payloadCount, lastPayloadCount);
            lastPayloadCount = payloadCount;
        }
        lastCount = count;
    }
    EXPECT_GT(lastCount, 0) << "the writer never got to write; the rounds proved nothing";
    EXPECT_TRUE(SetAsideFiles(folder.path()).empty());
}

}  // namespace
}  // namespace engine
