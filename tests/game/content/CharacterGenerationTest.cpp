// The character generator is deterministic (a second run gives the same bytes as the build's) and a
// faulty look fails the build naming the file and the JSON path, writing nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempFolder.h"

namespace game {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = BEATSTAGE_ASSETS_DIR;
const fs::path kGenerated = BEATSTAGE_GENERATED_DIR;
// The generator is run from the build tree, found relative to the game binary, so these tests need
// it to be built first.
const fs::path kAssetgen = fs::path(BEATSTAGE_BINARY).parent_path() / "tools" / "assetgen";

// The status is what pclose returns, a wait status and not a plain exit code, or -1 when the pipe
// could not be opened. Only the comparison with 0 is meaningful: 0 is a normal exit with success.
struct GeneratorRun {
    int status = 0;
    std::string output;
};

// Runs the generator through the shell on one look file, with the shipped parts and the beat sheet
// of the theme. Its error stream is merged into the output, so the tests can search the messages
// it prints on failure.
GeneratorRun Generate(const fs::path& look, const fs::path& outRoot, const std::string& theme = "Gym") {
    const std::string command = kAssetgen.string() + " characters " + look.string() + " " +
                                (kAssets / "Characters" / "Parts.json").string() + " " +
                                (kAssets / "Beats" / theme / (theme + ".beats.json")).string() + " " +
                                outRoot.string() + " 2>&1";
    GeneratorRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, "cannot start " + command};
    std::array<char, 256> buffer;
    while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    run.status = pclose(pipe);
    return run;
}

// A file that cannot be opened reads as an empty string, so output that the build lacks shows up
// as a difference.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CharacterGenerationTest, ASecondRunWritesTheSameBytesAsTheBuild) {
    const testing_support::TempFolder temp;
    const fs::path out = temp.path();
    const GeneratorRun run = Generate(kAssets / "Characters" / "Gym.chars.json", out);
    ASSERT_EQ(run.status, 0) << run.output;
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), out);
        EXPECT_EQ(Bytes(entry.path()), Bytes(kGenerated / relative))
            << relative << " differs from the build's";
        ++compared;
    }
    // Guards against a run that succeeds but writes little or nothing, where the loop above would
    // compare hardly anything and still pass.
    EXPECT_GT(compared, 13 * 3);  // templates, rigs, icons and more
}

TEST(CharacterGenerationTest, AFaultyLookNamesTheFileAndThePlace) {
    const testing_support::TempFolder temp;
    const fs::path folder = temp.path();
    std::string look = Bytes(kAssets / "Characters" / "Gym.chars.json");
    const std::string hat = "\"hat\": \"sweatband\", \"face\": \"determined\"";
    // The fault is planted by text replacement, so the shipped look must still contain this exact
    // wording. If it changes, the test stops here instead of throwing from replace.
    ASSERT_NE(look.find(hat), std::string::npos);
    look.replace(look.find(hat), hat.size(), "\"hat\": \"sweatbnd\", \"face\": \"determined\"");
    const struct {
        const char* what;
        std::string text;
        std::string expected;
    } cases[] = {
        {"unknown hat", look, "at /singers/0/hat: no hat named \"sweatbnd\""},
        {"broken JSON", "{\"mode\": \"Gym\", \"singers\": [", "line 1, column 29"},
        {"missing base", "{\"mode\": \"Gym\", \"singers\": []}", "at /base"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = folder / "Gym.chars.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the generator starts. Each case overwrites the file of the one before.
        std::ofstream(file) << c.text;
        const fs::path out = folder / "out";
        const GeneratorRun run = Generate(file, out);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.output.find(file.string()), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
        // The output folder is shared by the cases, so anything written by an earlier one would
        // also be caught here.
        EXPECT_FALSE(fs::exists(out / "Gameplay")) << "nothing is written from a faulty look";
    }
}

TEST(CharacterGenerationTest, ALookThatMissesABeatOfTheSheetFails) {
    const testing_support::TempFolder temp;
    const fs::path folder = temp.path();
    std::string look = Bytes(kAssets / "Characters" / "Gym.chars.json");
    const size_t line = look.find("  {\"id\": \"gym_fill\"");
    ASSERT_NE(line, std::string::npos);
    // Removes the singer's whole line, its newline included, which leaves the beat in the sheet
    // but without a look.
    look.erase(line, look.find('\n', line) - line + 1);
    // With the last singer gone, the one before it ends in a comma right before the closing
    // bracket. The comma has to go too, or the run would fail on JSON syntax and not on the
    // missing beat.
    look.replace(look.rfind("},\n ]"), 5, "}\n ]");
    const fs::path file = folder / "Gym.chars.json";
    std::ofstream(file) << look;
    const GeneratorRun run = Generate(file, folder / "out");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("no look for the beat \"gym_fill\""), std::string::npos) << run.output;
}

}  // namespace
}  // namespace game
