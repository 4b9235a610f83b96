// The run's log file: every line in the data folder, standard error concise unless verbose, the run
// before kept, a folder that cannot be written costing only the file.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/RunLog.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

void LogOneOfEach() {
    log::Info("GAME: reset slot");
    log::Notice("WINDOW: opened");
    log::Warning("AUDIO: late");
    log::Error("CONSENT: update failed");
}

TEST(RunLog, EveryLineReachesTheFileAndStandardErrorShowsInformationOnlyWhenVerbose) {
    struct Case {
        bool verbose;
        bool infoOnStderr;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.verbose ? "verbose" : "concise");
        TempFolder folder;
        std::string err;
        {
            RunLog runLog(folder.path(), c.verbose);
            ASSERT_TRUE(runLog.open());
            testing::internal::CaptureStderr();
            LogOneOfEach();
            err = testing::internal::GetCapturedStderr();
        }
        EXPECT_EQ(err.find("GAME: reset slot") != std::string::npos, c.infoOnStderr) << err;
        EXPECT_NE(err.find("WINDOW: opened"), std::string::npos) << err;
        EXPECT_NE(err.find("[warn] AUDIO: late"), std::string::npos) << err;
        EXPECT_NE(err.find("[error] CONSENT: update failed"), std::string::npos) << err;

        const std::string file = ReadFile(folder / RunLog::kFileName);
        EXPECT_NE(
            file.find(
                "\nGAME: reset slot\nWINDOW: opened\n[warn] AUDIO: late\n[error] CONSENT: update failed\n"),
            std::string::npos)
            << file;
    }
}

TEST(RunLog, DetachesWhenTheRunEndsAndTheNextRunKeepsThePreviousFile) {
    TempFolder folder;
    {
        RunLog first(folder.path(), false);
        log::Info("first run");
    }
    EXPECT_TRUE(log::ConsoleVerbose()) << "the console's verbosity comes back with the run";
    log::Info("between runs");
    {
        RunLog second(folder.path(), false);
        log::Info("second run");
    }
    const std::string previous = ReadFile(folder / RunLog::kPreviousFileName);
    const std::string current = ReadFile(folder / RunLog::kFileName);
    EXPECT_NE(previous.find("first run"), std::string::npos);
    EXPECT_EQ(previous.find("between runs"), std::string::npos);
    EXPECT_NE(current.find("second run"), std::string::npos);
    EXPECT_EQ(current.find("first run"), std::string::npos);
}

TEST(RunLog, AFolderThatCannotBeWrittenCostsOnlyTheFile) {
    TempFolder folder;
    WriteFile(folder / "file", "not a folder");
    log::Capture capture;
    RunLog runLog(folder / "file", false);
    EXPECT_FALSE(runLog.open());
    EXPECT_TRUE(capture.Contains("LOG: cannot write")) << capture.text();
    log::Info("still logging");
    EXPECT_TRUE(capture.Contains("still logging"));
}

}  // namespace
}  // namespace engine
