/*
 * Checks how the configuration is loaded, layered, read and reported on when it is wrong. Load
 * reads a base file and can lay a second one over it through the same merge rules that MergeOver
 * is tested for directly. The typed getters then look values up by path and fall back to a default
 * when a value is missing or of the wrong type. A file that can't be read or parsed throws
 * ConfigError, while a wrong type found inside a valid file just logs a warning.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/AppConfig.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using nlohmann::json;
using testing_support::TempFolder;
using testing_support::WriteFile;

TEST(AppConfigTest, PackagedFileCarriesTheAddressesAndIdsTheServicesRead) {
    const AppConfig config = AppConfig::Load(AppConfig::PackagedPath());
    EXPECT_EQ(config.GetString("app.packageId"), "com.beatstage.game");
    EXPECT_EQ(config.GetString("app.storeUrl"), "market://details?id=com.beatstage.game");
    // The version comes from a build-time macro, so the packaged file and the build have to agree.
    EXPECT_EQ(config.GetString("app.version"), BEATSTAGE_VERSION);
    EXPECT_EQ(config.GetInt("display.targetFrameRate"), 60);
    // This value only has to be a string and may be empty, unlike the paths in the loop below.
    EXPECT_TRUE(config.Find("analytics.collectorUrl")->is_string());
    for (const char* path : {"app.storeWebUrl", "remoteConfig.url", "ads.maxSdkKey", "ads.admobAppIdAndroid",
                             "ads.admobAppIdIOS"}) {
        EXPECT_FALSE(config.GetString(path).empty()) << path;
    }
    for (const char* path : {"ads.AdsKeyAndroid", "ads.AdsKeyIOS"}) {
        // Find gives a null pointer for a path that isn't there, so the assert has to stop the
        // test before the next line dereferences it.
        ASSERT_NE(config.Find(path), nullptr) << path;
        EXPECT_FALSE(config.Find(path)->empty()) << path;
    }
}

TEST(AppConfigTest, OverrideMergesObjectsKeyByKeyAndReplacesEverythingElse) {
    json base = json::parse(R"({
        "ads": {"admob": {"appId": "base-app", "native": "base-native"}, "applovin": {"sdkKey": "k"}},
        "list": [1, 2, 3],
        "becomesObject": 5,
        "becomesScalar": {"x": 1},
        "untouched": "kept"
    })");
    const json over = json::parse(R"({
        "ads": {"admob": {"native": "test-native"}},
        "list": [9],
        "becomesObject": {"y": 2},
        "becomesScalar": null,
        "added": true
    })");
    // Merging goes down into objects, so appId and the applovin section survive a change to
    // native. Everything else is replaced whole: the list becomes [9], not a mix of both. A null
    // is stored as a value and doesn't remove the key, unlike in a JSON merge patch.
    AppConfig::MergeOver(base, over);
    EXPECT_EQ(base, json::parse(R"({
        "ads": {"admob": {"appId": "base-app", "native": "test-native"}, "applovin": {"sdkKey": "k"}},
        "list": [9],
        "becomesObject": {"y": 2},
        "becomesScalar": null,
        "added": true,
        "untouched": "kept"
    })"));
}

TEST(AppConfigTest, LoadLaysTheConfigFileOverThePackagedOne) {
    TempFolder folder;
    WriteFile(folder / "base.json", R"({"remoteConfig": {"url": "http://a/", "timeoutSeconds": 4}})");
    WriteFile(folder / "local.json", R"({"remoteConfig": {"url": "http://127.0.0.1:9/rc.json"}})");
    const AppConfig config = AppConfig::Load(folder / "base.json", folder / "local.json");
    EXPECT_EQ(config.GetString("remoteConfig.url"), "http://127.0.0.1:9/rc.json");
    // The timeout appears just in the base file, so getting 4 shows that the second file replaced
    // the url without dropping its neighbours.
    EXPECT_EQ(config.GetInt("remoteConfig.timeoutSeconds"), 4);
}

TEST(AppConfigTest, AccessorsTakePointersOrDottedPathsAndFallBackToDefaults) {
    const AppConfig config(json::parse(R"({
        "audio": {"sampleRate": 48000, "gain": 0.5}, "display": {"vsync": false},
        "app": {"packageId": "com.beatstage.game"}, "odd": {"a/b": 1, "c~d": 2}, "list": [10, 20]
    })"));
    // A path that begins with a slash is a JSON Pointer; any other is split at its dots. So the
    // slash in "odd.a/b" is part of the key, while in a pointer "~0" stands for "~" and "c~0d"
    // names the key "c~d".
    EXPECT_EQ(config.GetInt("/audio/sampleRate"), 48000);
    EXPECT_EQ(config.GetInt("audio.sampleRate"), 48000);
    EXPECT_EQ(config.GetFloat("audio.gain"), 0.5);
    // An integer may be read as a float, but not the other way round: 0.5 read as an integer
    // further down gives the default, not 0.
    EXPECT_EQ(config.GetFloat("audio.sampleRate"), 48000.0);
    EXPECT_EQ(config.GetBool("display.vsync", true), false);
    EXPECT_EQ(config.GetInt("odd.a/b"), 1);
    EXPECT_EQ(config.GetInt("/odd/c~0d"), 2);
    EXPECT_EQ(config.GetInt("/list/1"), 20);

    EXPECT_EQ(config.GetInt("audio.missing", 7), 7);
    EXPECT_EQ(config.GetString("nothing.here", "dflt"), "dflt");
    // A word, an index with a leading zero and an index past the end of the list all count as
    // missing. They give the default and don't throw.
    EXPECT_EQ(config.GetInt("/list/x", 3), 3);
    EXPECT_EQ(config.GetInt("/list/01", 3), 3);
    EXPECT_EQ(config.GetInt("/list/5", 3), 3);

    log::Capture log;
    EXPECT_EQ(config.GetInt("app.packageId", 3), 3);
    EXPECT_EQ(config.GetInt("audio.gain", 3), 3);
    EXPECT_TRUE(log.Contains("CONFIG: app.packageId is string, expected an integer; using the default"));
}

TEST(AppConfigTest, BadFilesNameTheFileAndWhereTheProblemIs) {
    struct Case {
        const char* name;
        const char* text;
        const char* where;  // ":line:column:" after the file name
        const char* detail;
    };
    const Case cases[] = {
        {"missing value", "{\n  \"a\": 1,\n  \"b\": ,\n  \"c\": 2\n}\n", ":3:8:", "syntax error"},
        {"bad literal", "{\"vsync\": tru}", ":1:14:", "invalid literal"},
        {"cut short", "{\n  \"a\": {\"b\": 1}\n", ":3:1:", "unexpected end of input"},
        {"not an object", "[1, 2]", ":1:1:", "the top level must be an object"},
        {"number too large for a double", "{\n  \"speed\": 1e400\n}\n", ":2:", "number overflow"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = folder / "broken.json";
        WriteFile(file, c.text);
        try {
            // The broken file is the second argument and the packaged one is valid, so the error
            // has to name the file that is at fault.
            AppConfig::Load(AppConfig::PackagedPath(), file);
            ADD_FAILURE() << "no error";
        } catch (const ConfigError& error) {
            const std::string message = error.what();
            EXPECT_TRUE(message.starts_with(file.string() + c.where)) << message;
            EXPECT_NE(message.find(c.detail), std::string::npos) << message;
            // The JSON library's own message prefix must not reach the reader.
            EXPECT_EQ(message.find("[json.exception"), std::string::npos) << message;
        }
    }
}

TEST(AppConfigTest, MissingFileIsAnErrorNamingIt) {
    // An absent second file is an error and isn't skipped, so a mistyped path can't silently leave
    // the packaged values in force.
    const std::filesystem::path file = "/nonexistent/beatstage/override.json";
    try {
        AppConfig::Load(AppConfig::PackagedPath(), file);
        ADD_FAILURE() << "no error";
    } catch (const ConfigError& error) {
        EXPECT_EQ(std::string(error.what()), file.string() + ": cannot read the file");
    }
}

TEST(AppConfigTest, ASectionOfTheWrongTypeIsWarnedAboutAndItsKeysGiveTheirDefaults) {
    TempFolder folder;
    const auto file = folder / "override.json";
    // By the merge rules, a number or a string replaces the packaged section whole, so the
    // packaged keys under it are gone and the lookups below fall back to their defaults.
    WriteFile(file, R"({"analytics": 5, "remoteConfig": "https://example.com"})");
    const AppConfig config = AppConfig::Load(AppConfig::PackagedPath(), file);
    // The capture begins after Load, so the warnings checked below are the ones that the lookups
    // cause.
    log::Capture log;
    EXPECT_EQ(config.GetString("analytics.collectorUrl", "none"), "none");
    EXPECT_EQ(config.GetString("remoteConfig.url", "none"), "none");
    EXPECT_EQ(config.GetFloat("analytics.uploadIntervalSeconds", 7), 7);
    EXPECT_TRUE(log.Contains("CONFIG: /analytics in " + file.string() + " is number, expected an object"))
        << log.text();
    EXPECT_TRUE(log.Contains("CONFIG: /remoteConfig in " + file.string() + " is string")) << log.text();
}

}  // namespace
}  // namespace engine
