// The game's binary driven from outside, as the bench scripts and CI drive it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/TempFolder.h"

using nlohmann::json;

namespace {

TEST(DriverProcess, AnswersEveryLineAndEndsCleanlyAtTheEndOfInput) {
    testing_support::TempFolder dir;
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the shell opens it.
    std::ofstream(dir.path() / "in.txt") << R"({"cmd":"advance","seconds":1})"
                                         << "\n"
                                         << "garbage\n"
                                         << R"({"cmd":"state"})"
                                         << "\n";
    // Only standard output reaches the pipe; log text from standard error mixed in would break the
    // JSON parsing below.
    std::string cmd = std::string(BEATSTAGE_BINARY) + " --headless --driver --data-dir " +
                      dir.path().string() + " < " + (dir.path() / "in.txt").string() + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::vector<json> answers;
    // Must hold a whole answer, since fgets would split a longer line and neither part would
    // parse.
    char buf[65536];
    while (fgets(buf, sizeof buf, p)) answers.push_back(json::parse(buf));
    EXPECT_EQ(pclose(p), 0);
    ASSERT_EQ(answers.size(), 3u);
    // One second is 144 frames, a step of 1/144 s.
    EXPECT_EQ(answers[0]["frames"], 144);
    // The bad line gets an answer of its own and does not stop the run; the state answer after it
    // still shows 1 s.
    EXPECT_FALSE(answers[1]["ok"]);
    EXPECT_NEAR(answers[2]["time"].get<double>(), 1.0, 1e-9);
}

}  // namespace

namespace {

// Start-up failures that once aborted: each ends with a message naming the problem and status 1.
TEST(DriverProcess, StartUpFailuresEndWithAMessageAndStatusOne) {
    testing_support::TempFolder dir;
    // 1e400 is beyond the range of a double, and it stands on the second line, hence the ":2:"
    // expected below.
    std::ofstream(dir.path() / "overflow.json") << "{\n  \"display\": {\"targetFrameRate\": 1e400}\n}\n";
    // A regular file where a folder is needed: nothing can be created beneath it.
    std::ofstream(dir.path() / "a-file") << "in the way";
    struct Case {
        const char* name;
        std::string arguments;
        std::string expected;  // in the message
    };
    const Case cases[] = {
        {"a config number that overflows", "--config " + (dir.path() / "overflow.json").string(),
         (dir.path() / "overflow.json").string() + ":2:"},
        {"no data folder and no usable fallback", "--data-dir " + (dir.path() / "a-file" / "data").string(),
         "DATA: could not create the data folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // TMPDIR points at the regular file, so a fallback in the temporary folder fails too.
        // Changing folder first means BEATSTAGE_BINARY must not be a relative path. The empty
        // input ends a run that starts after all.
        const std::string cmd = "cd " + dir.path().string() +
                                " && TMPDIR=" + (dir.path() / "a-file").string() + " " + BEATSTAGE_BINARY +
                                " --headless --driver " + c.arguments + " </dev/null 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string output;
        char buf[4096];
        while (fgets(buf, sizeof buf, p)) output += buf;
        const int status = pclose(p);
        // A crash shows up as a signal or as the shell's 128 plus its number, 134 for an abort, so
        // neither passes for status 1.
        ASSERT_TRUE(WIFEXITED(status)) << output;
        EXPECT_EQ(WEXITSTATUS(status), 1) << output;
        EXPECT_NE(output.find("beatstage: " + c.expected), std::string::npos) << output;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / ("beatstage-" + std::to_string(getuid()))))
        << "a fallback folder was made in the working folder";
}

}  // namespace
