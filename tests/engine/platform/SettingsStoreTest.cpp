/*
 * Exercises the settings store against a real SQLite file in a temporary folder. Tests write
 * through the typed setters, then usually close and reopen the store, so that what they read comes
 * from the file and not from memory. Distinctive defaults passed to the getters tell a stored
 * value from a missing or unconvertible one. The locked fixture adds a second SQLite connection
 * that holds the database, to show what the store keeps in memory when the file cannot be written
 * or opened.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using testing_support::TempFolder;
using namespace std::string_literals;

class SettingsStoreTest : public ::testing::Test {
  protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a store that
    // did not open.
    void SetUp() override { ASSERT_TRUE(store.Open(file)); }
    // The assertion returns from this helper only. A caller carries on after a failed reopen, with
    // the failure already recorded.
    void Reopen() {
        store.Close();
        ASSERT_TRUE(store.Open(file));
    }

    TempFolder folder;
    // Built from folder, so it must be declared after it. Members are destroyed in reverse order,
    // so the store goes before the folder that holds its file.
    std::filesystem::path file = folder / "settings.db";
    SettingsStore store;
};

TEST_F(SettingsStoreTest, EveryKindRoundTripsExactlyAndSurvivesReopen) {
    const std::map<std::string, SettingValue, std::less<>> written = {
        {"Sound", int64_t{1}},
        {"BestScoreLevelSnake_2", int64_t{60}},
        {"int.max", std::numeric_limits<int64_t>::max()},
        {"int.min", std::numeric_limits<int64_t>::min()},
        {"float.whole", 3.0},  // must stay a float, not become the integer 3
        {"float.tiny", 1e-300},
        {"float.negative", -0.1},
        {"float.infinite", std::numeric_limits<double>::infinity()},
        {"text.empty", ""s},
        {"text.unicode", "Vidéo — 音楽 🎵"s},
        {"text.with.nul", "a\0b"s},
        {"'; DROP TABLE settings; --", "key is data, not SQL"s},
        {"", int64_t{7}},
    };
    // A variant holds one kind at a time, so just one of the three lookups succeeds and each entry
    // goes through the setter of its own kind.
    for (const auto& [key, value] : written) {
        if (auto* i = std::get_if<int64_t>(&value)) store.SetInt(key, *i);
        if (auto* f = std::get_if<double>(&value)) store.SetFloat(key, *f);
        if (auto* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
    }
    // Variants are equal only if they hold the same kind, so 3.0 read back as the integer 3 would
    // fail here. This first check sees the running store, the one after Reopen sees what the file
    // kept.
    EXPECT_EQ(store.AllEntries(), written);

    Reopen();
    EXPECT_EQ(store.AllEntries(), written);
    // The s suffix keeps all three characters. Without it the literal would end at the NUL and
    // compare as "a".
    EXPECT_EQ(store.GetString("text.with.nul"), "a\0b"s);
}

TEST_F(SettingsStoreTest, OverwriteReplacesValueAndKind) {
    store.SetInt("FirstPlay", 1);
    store.SetInt("FirstPlay", 0);
    store.SetFloat("Volume", 0.5);
    store.SetString("Volume", "loud");
    Reopen();
    // The default 9 separates a stored 0 from a missing key, which would also read as 0 with a
    // default of 0.
    EXPECT_EQ(store.GetInt("FirstPlay", 9), 0);
    EXPECT_EQ(store.GetString("Volume"), "loud");
    // Volume went from 0.5 to "loud". The float must be gone, and text is not converted, so the
    // caller's default comes back.
    EXPECT_EQ(store.GetFloat("Volume", -1.0), -1.0);
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"FirstPlay", "Volume"}));
}

// A read in another kind succeeds only if the value survives exactly: 2.0 reads as the integer 2,
// but 2.5 does not. 1e19 is whole yet above the int64 maximum of about 9.22e18, so it gives the
// default too. Numbers never read as text here, nor text as numbers.
TEST_F(SettingsStoreTest, ReadsConvertOnlyWithoutLoss) {
    struct Case {
        const char* name;
        SettingValue stored;
        int64_t asInt;
        double asFloat;
        std::string asString;
    };
    // None of the defaults equals a stored value, so getting one back proves that the conversion
    // was refused.
    const int64_t kIntDefault = -7;
    const double kFloatDefault = -7.5;
    const std::string kStringDefault = "default";
    const Case cases[] = {
        {"int", int64_t{5}, 5, 5.0, kStringDefault},
        {"whole float", 2.0, 2, 2.0, kStringDefault},
        {"fractional float", 2.5, kIntDefault, 2.5, kStringDefault},
        {"float past int range", 1e19, kIntDefault, 1e19, kStringDefault},
        {"numeric text", "5"s, kIntDefault, kFloatDefault, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share the key "k", so each one also replaces the value, and at times the kind,
        // left by the case before.
        if (auto* i = std::get_if<int64_t>(&c.stored)) store.SetInt("k", *i);
        if (auto* f = std::get_if<double>(&c.stored)) store.SetFloat("k", *f);
        if (auto* s = std::get_if<std::string>(&c.stored)) store.SetString("k", *s);
        EXPECT_EQ(store.GetInt("k", kIntDefault), c.asInt);
        EXPECT_EQ(store.GetFloat("k", kFloatDefault), c.asFloat);
        EXPECT_EQ(store.GetString("k", kStringDefault), c.asString);
    }
    EXPECT_EQ(store.GetInt("missing", kIntDefault), kIntDefault);
    EXPECT_EQ(store.GetString("missing", kStringDefault), kStringDefault);
}

TEST_F(SettingsStoreTest, DeletionsPersist) {
    for (const char* key : {"a", "b", "c"}) store.SetInt(key, 1);
    store.DeleteKey("b");
    // Deleting an unknown key must leave the other entries alone.
    store.DeleteKey("never-written");
    Reopen();
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "c"}));
    EXPECT_FALSE(store.HasKey("b"));

    store.DeleteAll();
    Reopen();
    EXPECT_TRUE(store.Keys().empty());
    // Clearing everything must leave a store that still takes and saves new values.
    store.SetInt("after", 2);
    Reopen();
    EXPECT_EQ(store.GetInt("after"), 2);
}

TEST_F(SettingsStoreTest, NaNIsRefusedAndTheOldValueKept) {
    store.SetFloat("speed", 4.0);
    log::Capture log;
    store.SetFloat("speed", std::nan(""));
    EXPECT_TRUE(log.Contains("SETTINGS: refused to store NaN for 'speed'"));
    // Reading after a reopen shows that the file itself still has 4.0.
    Reopen();
    EXPECT_EQ(store.GetFloat("speed"), 4.0);
}

// Another process holding the database stands in for a disk that refuses writes.
class LockedSettingsStoreTest : public SettingsStoreTest {
  protected:
    // The SQL in how decides how much the second connection blocks. If it fails, other is already
    // set, so TearDown still closes it.
    void Lock(const char* how) {
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, how, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
    }
    // COMMIT ends a transaction left open by Lock. If none is open it merely fails, which is
    // ignored, and closing the connection releases the lock. Clearing the pointer keeps TearDown
    // from closing it twice.
    void Unlock() {
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        other = nullptr;
    }
    void TearDown() override {
        if (other) Unlock();
    }
    sqlite3* other = nullptr;
};

TEST_F(LockedSettingsStoreTest, RefusedWriteKeepsTheNewValueForThisRunOnly) {
    store.SetInt("Sound", 1);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so the store's own writes are refused
    // until COMMIT.
    Lock("BEGIN IMMEDIATE");
    {
        log::Capture log;
        store.SetInt("Sound", 0);
        store.DeleteKey("Sound");
        store.SetString("Name", "new");
        EXPECT_TRUE(log.Contains("SETTINGS: could not save 'Sound'"));
        EXPECT_TRUE(log.Contains("SETTINGS: could not delete 'Sound'"));
    }
    // In memory Sound went from 1 to 0 to deleted, while the file stayed at 1. That is why the key
    // is absent now but reads 1 again after the reopen.
    EXPECT_FALSE(store.HasKey("Sound"));
    EXPECT_EQ(store.GetString("Name"), "new");
    Unlock();

    Reopen();
    EXPECT_EQ(store.GetInt("Sound"), 1);
    EXPECT_FALSE(store.HasKey("Name"));
}

TEST_F(LockedSettingsStoreTest, StoreHeldByAnotherProcessIsNotSetAside) {
    store.SetInt("FirstPlay", 0);
    store.Close();
    // Exclusive locking mode keeps the lock after the write, so even reading has to wait.
    Lock("PRAGMA locking_mode=EXCLUSIVE; BEGIN IMMEDIATE; UPDATE settings SET value = value; COMMIT;");
    {
        log::Capture log;
        // A failed Open still leaves a usable store: the value set below lives in memory only.
        EXPECT_FALSE(store.Open(file));
        EXPECT_FALSE(store.isPersistent());
        EXPECT_FALSE(log.Contains("set aside"));
        store.SetInt("FirstPlay", 1);
        EXPECT_EQ(store.GetInt("FirstPlay"), 1);
    }
    Unlock();

    Reopen();
    EXPECT_TRUE(store.isPersistent());
    // 0 is the value from before the lock. A 1 would mean the memory-only session reached the
    // file, a 9 that the entry was lost.
    EXPECT_EQ(store.GetInt("FirstPlay", 9), 0);
}

}  // namespace
}  // namespace engine
