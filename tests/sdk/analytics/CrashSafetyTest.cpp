// A writer of settings and analytics records killed with SIGKILL at random moments, again and again:
// after every kill the store opens without complaint, no key is torn, nothing the writer had finished
// is lost (so at most the write under way when it died), and the outbox holds only whole records.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "sdk/analytics/JsonLinesOutbox.h"
#include "support/TempFolder.h"

namespace sdk_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Long enough that a write often spans several pages; whole only when it matches its number.
std::string PayloadFor(int64_t n) {
    std::string payload = std::to_string(n) + ":";
    while (payload.size() < 3000) payload += static_cast<char>('a' + (n + payload.size()) % 26);
    return payload;
}

int64_t NumberOf(const std::string& payload) {
    return std::stoll(payload.substr(0, payload.find(':')));
}

// Writes a setting pair and a record per step and tells the parent, after each, that it finished.
[[noreturn]] void WriteUntilKilled(const fs::path& folder, int done) {
    engine::log::SetSink([](engine::LogLevel, std::string_view) {});
    engine::SettingsStore store;
    store.Open(folder / engine::SettingsStore::kFileName);
    sdk::OutboxSettings settings;
    settings.file = folder / "analytics.jsonl";
    settings.stream = "analytics";
    sdk::JsonLinesOutbox outbox(settings, nullptr);
    for (int64_t n = store.GetInt("count") + 1;; ++n) {
        store.SetInt("count", n);
        store.SetString("payload", PayloadFor(n));
        outbox.Append({{"n", n}, {"payload", PayloadFor(n)}});
        if (write(done, &n, sizeof n) != sizeof n) _exit(1);
    }
}

// The last step the writer reported finished, or `previous` when it reported none.
int64_t LastFinished(int done, int64_t previous) {
    int64_t n = previous, step = 0;
    while (read(done, &step, sizeof step) == sizeof step) n = step;
    return n;
}

TEST(CrashSafetyTest, EveryKillLeavesWholeSettingsAndRecordsAndLosesAtMostTheWriteUnderWay) {
    constexpr int kKills = 60;
    testing_support::TempFolder folder;
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> killAfterMicros(2000, 60000);
    int64_t known = 0;     // the count the store held after the last kill; the writer goes on from it
    int64_t finished = 0;  // the last step the writer reported finished
    int64_t totalFinished = 0;
    int64_t lastPayload = 0;
    int lostWrites = 0, midStepKills = 0, tornTails = 0;

    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(channel[0]);
            WriteUntilKilled(folder.path(), channel[1]);
        }
        close(channel[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own";
        finished = LastFinished(channel[0], known);
        totalFinished += finished - known;
        close(channel[0]);

        engine::log::Capture log;
        engine::SettingsStore store;
        ASSERT_TRUE(store.Open(folder / engine::SettingsStore::kFileName));
        ASSERT_TRUE(store.isPersistent());
        EXPECT_FALSE(log.Contains("SETTINGS:")) << log.text();
        const int64_t count = store.GetInt("count");
        ASSERT_GE(count, finished) << "a finished write was lost";
        ASSERT_LE(count, finished + 1);
        midStepKills += count > finished;
        if (count > 0) {
            // Before the first payload, none; after it, a whole one.
            const std::string payload = store.GetString("payload");
            const int64_t n = store.HasKey("payload") ? NumberOf(payload) : 0;
            if (n > 0) {
                EXPECT_TRUE(payload == PayloadFor(n)) << "the payload of " << n << " is torn";
            }
            // Written just after its count: one behind at most, or still the last round's when the
            // writer died between the two; never older.
            EXPECT_TRUE(n == count || n == count - 1 || n == lastPayload) << n << " beside count " << count;
            EXPECT_GE(n, lastPayload);
            lostWrites += n != count;
            lastPayload = n;
        }

        // Records in order, each finished one there.
        std::ifstream in(folder / "analytics.jsonl", std::ios::binary);
        int64_t last = 0;
        bool sawFinished = finished == known;  // nothing reported this round: nothing to look for
        // A kill can stop a write of several pages part way, so each kill may leave the record under
        // way torn at the end of the file; the outbox ends such a line when it opens the file again
        // and skips it when it reads. Every other line is a whole record.
        int tornHere = 0;
        for (std::string line; std::getline(in, line);) {
            const json record = json::parse(line, nullptr, false);
            if (record.is_discarded()) {
                EXPECT_EQ(line.rfind(R"({"n":)", 0), 0u)
                    << "not the start of a record: " << line.substr(0, 40);
                ++tornHere;
                continue;
            }
            const int64_t n = record["n"].get<int64_t>();
            EXPECT_GT(n, last);
            EXPECT_EQ(record["payload"], PayloadFor(n));
            sawFinished = sawFinished || n == finished;
            last = n;
        }
        EXPECT_LE(tornHere, round + 1) << "more torn records than kills";
        tornTails = tornHere;
        EXPECT_TRUE(sawFinished) << "the finished record " << finished << " is missing";
        EXPECT_LE(last, count);
        known = count;
    }
    EXPECT_GT(totalFinished, 0) << "the writer never finished a step; the kills proved nothing";
    std::printf(
        "crash safety: %d kills, %lld steps finished, %d kills inside a step, %d with its payload not yet "
        "written, %d records torn\n",
        kKills, static_cast<long long>(totalFinished), midStepKills, lostWrites, tornTails);
}

}  // namespace
}  // namespace sdk_test
