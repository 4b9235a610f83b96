// The services' files in the data folder are replaced through fresh private files: a link planted
// under the name of the old temporary file never carries a write to someone else's file.
#include <gtest/gtest.h>

#include <functional>

#include "sdk/notifications/NotificationStore.h"
#include "sdk/remoteconfig/RemoteConfigStore.h"
#include "support/TempFolder.h"

namespace sdk_test {
namespace {

namespace fs = std::filesystem;

TEST(PlantedLinkTest, NoServiceWritesThroughALinkBesideItsFile) {
    struct Case {
        const char* name;
        const char* file;
        std::function<void(const fs::path&)> save;
    };
    const Case cases[] = {
        {"activated remote values", "remote-config.json",
         [](const fs::path& file) {
             std::string problem;
             EXPECT_TRUE(
                 sdk::RemoteConfigStore(file).Save({{"inter_delay", sdk::RemoteValue{int64_t{30}}}}, problem))
                 << problem;
         }},
        {"notification schedules", "notifications.json",
         [](const fs::path& file) { EXPECT_TRUE(sdk::NotificationStore(file).Save({})); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempFolder folder;
        testing_support::WriteFile(folder / "victim", "someone else's");
        fs::path planted = folder / c.file;
        planted += ".tmp";
        fs::create_symlink(folder / "victim", planted);
        c.save(folder / c.file);
        EXPECT_EQ(testing_support::ReadFile(folder / "victim"), "someone else's");
    }
}

}  // namespace
}  // namespace sdk_test
