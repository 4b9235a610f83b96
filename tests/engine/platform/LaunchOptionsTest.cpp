// The desktop program's flags: help, verbosity and the package folder.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/platform/LaunchOptions.h"

namespace engine {
namespace {

TEST(LaunchOptions, HelpVerboseAndAssetsFlags) {
    struct Case {
        std::vector<std::string> args;
        bool help;
        bool verbose;
        std::optional<std::filesystem::path> assets;
    };
    const Case cases[] = {
        {{}, false, false, std::nullopt},
        {{"--help"}, true, false, std::nullopt},
        {{"-h", "--headless"}, true, false, std::nullopt},
        {{"--verbose", "--assets", "/opt/pkg"}, false, true, "/opt/pkg"},
        {{"--assets", "relative/pkg", "--help"}, true, false, "relative/pkg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const LaunchOptions o = LaunchOptions::Parse(c.args);
        EXPECT_EQ(o.printHelp, c.help);
        EXPECT_EQ(o.verbose, c.verbose);
        EXPECT_EQ(o.assetsDir, c.assets);
    }
    EXPECT_THROW(LaunchOptions::Parse(std::vector<std::string>{"--assets"}), std::invalid_argument);
}

TEST(LaunchOptions, TheHelpNamesEveryFlagTheUsageShows) {
    const std::string usage = LaunchOptions::Usage(), help = LaunchOptions::Help();
    for (size_t at = usage.find("[--"); at != std::string::npos; at = usage.find("[--", at + 1)) {
        const size_t end = usage.find_first_of(" ]", at + 1);
        const std::string flag = usage.substr(at + 1, end - at - 1);
        EXPECT_NE(help.find("  " + flag + " "), std::string::npos) << flag << " is not explained";
    }
}

}  // namespace
}  // namespace engine
