// One scripted game on the shipped content, run twice: with the same seed, config and commands
// the headless game must answer every command alike (snapshots included) and record the same WAV
// bytes, however long the start-up's file reads take on this machine.
//
// The one wait on the outside world is the remote-configuration fetch. The run points it at a
// port where nothing listens (127.0.0.1:1): the fetch fails at once, the built-in defaults stay in
// force, and nothing the game shows depends on when the failure arrives. A test that needs fetched
// values serves them from a local server instead and waits for the fetch before its first step.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace {

// Into the first theme, past the first-play popups, auto-play on, ten seconds of song recorded,
// then home with the back key.
constexpr const char* kScript = R"({"cmd":"ads","network":"applovin","set":{"autoCloseSeconds":6}}
{"cmd":"advance","seconds":3}
{"cmd":"state"}
{"cmd":"tap","name":"Gym","under":"UIHome"}
{"cmd":"advance","seconds":4}
{"cmd":"tap","name":"bt_collapse_ad"}
{"cmd":"tap","name":"bt_close","under":"PopupTutorial"}
{"cmd":"advance","seconds":4}
{"cmd":"tap","name":"bt_close","under":"PopupAdsMedium"}
{"cmd":"tap","name":"bt_collapse_ad"}
{"cmd":"state"}
{"cmd":"record","action":"start","file":"song.wav"}
{"cmd":"tap","name":"bt_auto","under":"UIGameplay"}
{"cmd":"advance","seconds":10}
{"cmd":"state"}
{"cmd":"record","action":"stop"}
{"cmd":"key","key":"back"}
{"cmd":"advance","seconds":2}
{"cmd":"state"}
{"cmd":"quit"}
)";

struct Session {
    std::vector<std::string> answers;
    std::string wav;
};

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// FNV-1a: enough to tell two recordings apart in a failure message.
uint64_t Hash(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

Session PlayScript(const std::filesystem::path& dir) {
    std::ofstream(dir / "script.txt") << kScript;
    std::ofstream(dir / "config.json")
        << R"({"remoteConfig": {"url": "http://127.0.0.1:1/remote-config.json"}})";
    const std::string cmd = "cd '" + dir.string() + "' && " + BEATSTAGE_BINARY +
                            " --headless --driver --seed 7 --data-dir data --config config.json"
                            " < script.txt 2>log.txt";
    Session run;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return run;
    char buf[1 << 16];
    std::string line;
    while (fgets(buf, sizeof buf, p)) {
        line += buf;
        if (!line.empty() && line.back() == '\n') {
            run.answers.push_back(line);
            line.clear();
        }
    }
    EXPECT_EQ(pclose(p), 0) << ReadAll(dir / "log.txt");
    run.wav = ReadAll(dir / "song.wav");
    return run;
}

TEST(DeterministicRun, TheSameScriptGivesTheSameSnapshotsAndTheSameRecording) {
    testing_support::TempFolder first, second;
    const Session a = PlayScript(first.path());
    const Session b = PlayScript(second.path());

    // The script did play a game: the stage filled itself and the song was heard.
    ASSERT_EQ(a.answers.size(), 20u);
    const nlohmann::json playing = nlohmann::json::parse(a.answers[14]);
    ASSERT_TRUE(playing.contains("stage")) << a.answers[14];
    int filled = 0;
    for (const auto& slot : playing["stage"]["slots"]) filled += !slot["isEmpty"].get<bool>();
    EXPECT_GE(filled, 4);
    ASSERT_GT(a.wav.size(), 44u + 48000u * 4 * 9);
    EXPECT_NE(a.wav.find_first_not_of('\0', 44), std::string::npos) << "the recording is silent";

    ASSERT_EQ(b.answers.size(), a.answers.size());
    for (size_t i = 0; i < a.answers.size(); ++i) EXPECT_EQ(a.answers[i], b.answers[i]) << "answer " << i + 1;
    EXPECT_EQ(Hash(a.wav), Hash(b.wav));
    EXPECT_TRUE(a.wav == b.wav);
}

}  // namespace
