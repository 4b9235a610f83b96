// Finding the packaged resources: the override, the build tree's roots file, an installed prefix
// wherever it was moved, the system data folders; and what the configuration and --assets make of
// a folder that holds no package.
#include <gtest/gtest.h>

#include "engine/app/Runtime.h"
#include "engine/platform/AppConfig.h"
#include "engine/resources/PackageRoots.h"
#include "engine/resources/Resources.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;
using testing_support::WriteFile;

// Writes just config/default.json, holding an empty object; the prefix and data-folder cases below
// accept such a folder as a package.
void MakePackage(const fs::path& folder) {
    fs::create_directories(folder / "config");
    WriteFile(folder / "config/default.json", "{}");
}

TEST(PackageRoots, TheFirstCandidateHoldingAPackageWins) {
    TempFolder t;
    // Two machines' worth of layouts side by side: a build tree, an installed prefix, system folders.
    MakePackage(t / "src/assets");
    // This folder stays without a config/default.json, yet the build tree case expects it as the
    // first root: a folder listed in the roots file is not held to that test.
    fs::create_directories(t / "build/generated");
    // Entries count from the folder the roots file is in, so from build they give build/generated
    // and src/assets in that order, and the comment line adds no root. Paths compare element by
    // element, so the ".." has to be resolved for the second one to match.
    WriteFile(t / "build/beatstage.roots", "# comment\ngenerated\n../src/assets\n");
    MakePackage(t / "prefix/share/beatstage");
    fs::create_directories(t / "prefix/bin");
    MakePackage(t / "usr/share/beatstage");
    fs::create_directories(t / "empty/bin");
    fs::create_directories(t / "stale/bin");
    WriteFile(t / "stale/bin/beatstage.roots", "gone\n");
    MakePackage(t / "stale/share/beatstage");

    // Three entries joined by colons: a folder that does not exist, a relative one, and usr/share.
    // The first two must be passed over, and beatstage is appended to the third.
    const std::string system = (t / "nowhere").string() + ":relative/share:" + (t / "usr/share").string();
    struct Case {
        const char* name;
        PackageRoots::Sources sources;
        std::vector<fs::path> expected;
    };
    // Each source set gives the override, the executable's folder and the data folders. The
    // override "elsewhere" is never created and still comes back. The prefix case ends in a slash,
    // where parent_path() alone would yield prefix/bin again instead of prefix.
    const Case cases[] = {
        {"the environment wins, taken as given",
         {(t / "elsewhere").string(), t / "build", system},
         {t / "elsewhere"}},
        {"the build tree's roots, relative to the binary",
         {"", t / "build", system},
         {t / "build/generated", t / "src/assets"}},
        {"an installed prefix, wherever it is",
         {"", t / "prefix/bin/", system},
         {t / "prefix/share/beatstage"}},
        {"a roots file naming nothing that exists falls through",
         {"", t / "stale/bin", system},
         {t / "stale/share/beatstage"}},
        {"the system data folders, absolute ones only",
         {"", t / "empty/bin", system},
         {t / "usr/share/beatstage"}},
        {"an unknown executable folder", {"", {}, system}, {t / "usr/share/beatstage"}},
        {"no package anywhere", {"", t / "empty/bin", (t / "nowhere").string()}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(PackageRoots::Find(c.sources), c.expected) << c.name;
}

class MissingPackage : public testing::Test {
  protected:
    // Resources is one instance shared by the whole test program, so the roots a test replaced,
    // directly or through a Runtime, are put back for the tests that follow.
    void TearDown() override {
        Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
    }
    TempFolder folder;
};

TEST_F(MissingPackage, TheConfigurationSaysWhereItLookedAndHowToNameTheFolder) {
    // Neither folder is created; the message has to list both, in search order and joined by a
    // comma.
    Resources::Instance().SetRoots({folder / "a", folder / "b"});
    try {
        AppConfig::PackagedPath();
        FAIL() << "expected a ConfigError";
    } catch (const ConfigError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find((folder / "a").string() + ", " + (folder / "b").string()), std::string::npos)
            << what;
        EXPECT_NE(what.find("--assets DIR"), std::string::npos) << what;
    }
}

TEST_F(MissingPackage, AssetsFlagNamingNoPackageStopsTheStartWithTheFolder) {
    LaunchOptions options;
    options.headless = true;
    options.dataDir = folder / "data";
    options.assetsDir = folder / "not-a-package";
    try {
        Runtime runtime(options);
        FAIL() << "expected a ConfigError";
    } catch (const ConfigError& e) {
        EXPECT_NE(std::string(e.what()).find("--assets " + (folder / "not-a-package").string()),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(MissingPackage, AssetsFlagNamingAPackageMakesItTheOnlyRoot) {
    MakePackage(folder / "pkg");
    // Replaces the empty object from MakePackage, so the packageId read back at the end shows
    // which configuration was loaded.
    WriteFile(folder / "pkg/config/default.json", R"({"app": {"packageId": "org.example.moved"}})");
    LaunchOptions options;
    options.headless = true;
    options.dataDir = folder / "data";
    options.assetsDir = folder / "pkg";
    Runtime runtime(options);
    // The roots must equal a one-element list: the flag replaces the earlier roots and does not go
    // in front of them.
    EXPECT_EQ(Resources::Instance().roots(), std::vector<fs::path>{folder / "pkg"});
    EXPECT_EQ(runtime.config().GetString("app.packageId"), "org.example.moved");
}

}  // namespace
}  // namespace engine
