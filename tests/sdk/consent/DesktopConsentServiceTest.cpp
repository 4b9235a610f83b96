/*
 * Drives the desktop consent service through its update, load and show steps, with settings that
 * script the answers it gives. Results come back by callback at a poll, so each test makes a call,
 * polls, and then looks at what its callback stored. Changing the live service's settings between
 * polls plays the part of the network recovering or the user choosing. A store file carries the
 * choice from one service object to the next.
 */
#include <gtest/gtest.h>

#include <optional>

#include "sdk/consent/DesktopConsentService.h"
#include "support/TempFolder.h"

namespace sdk {
namespace {

// Serves both as the service's own device id and as the listed test device, so an id list holding
// it matches and one holding "FFFF" does not.
constexpr const char* kDevice = "0123456789ABCDEF0123456789ABCDEF";

ConsentRequestParameters Params(DebugGeography geography, std::vector<std::string> ids) {
    ConsentRequestParameters p;
    p.debugGeography = geography;
    p.testDeviceHashedIds = std::move(ids);
    return p;
}

// Runs one update to its end. An empty optional means the callback has not run, while an empty
// string inside it means success, so comparing the result with "" also fails when no answer came
// at the poll.
std::optional<std::string> Update(DesktopConsentService& service, const ConsentRequestParameters& p) {
    std::optional<std::string> error;
    service.RequestConsentInfoUpdate(p, [&](const std::string& e) { error = e; });
    EXPECT_FALSE(error.has_value());  // answered at a poll, never inside the call
    service.Poll();
    return error;
}

TEST(DesktopConsentServiceTest, TheUpdateDecidesTheStatusFromSettingsAndDebugGeography) {
    struct Case {
        const char* name;
        bool required;
        DebugGeography geography;
        std::vector<std::string> ids;
        ConsentStatus expected;
    };
    const Case cases[] = {
        {"not required", false, DebugGeography::Disabled, {}, ConsentStatus::NotRequired},
        {"required", true, DebugGeography::Disabled, {}, ConsentStatus::Required},
        {"listed test device in the EEA", false, DebugGeography::EEA, {kDevice}, ConsentStatus::Required},
        {"unlisted device in the EEA", false, DebugGeography::EEA, {"FFFF"}, ConsentStatus::NotRequired},
        {"listed device outside the EEA",
         false,
         DebugGeography::NotEEA,
         {kDevice},
         ConsentStatus::NotRequired},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesktopConsentSettings s;
        s.required = c.required;
        s.deviceId = kDevice;
        // A new service for each case: the status must start at Unknown, not at what the case
        // before left.
        DesktopConsentService service(s);
        EXPECT_EQ(service.Status(), ConsentStatus::Unknown);
        EXPECT_EQ(Update(service, Params(c.geography, c.ids)), "");
        EXPECT_EQ(service.Status(), c.expected);
    }
}

TEST(DesktopConsentServiceTest, ErrorsOfUpdateAndLoadAreReported) {
    DesktopConsentSettings s;
    s.required = true;
    s.updateError = "no network";
    DesktopConsentService service(s);
    EXPECT_EQ(Update(service, {}), "no network");
    std::string loadError;
    service.LoadForm([&](std::shared_ptr<ConsentForm> form, const std::string& e) {
        EXPECT_EQ(form, nullptr);
        loadError = e;
    });
    service.Poll();
    EXPECT_FALSE(loadError.empty());  // no successful update yet

    service.settings().updateError.clear();
    service.settings().loadError = "form unavailable";
    // With the update now succeeding, the next load fails for its own reason. Since `loadError`
    // still holds the earlier message, finding "form unavailable" also proves that the second
    // callback ran.
    EXPECT_EQ(Update(service, {}), "");
    service.LoadForm([&](std::shared_ptr<ConsentForm> form, const std::string& e) {
        EXPECT_EQ(form, nullptr);
        loadError = e;
    });
    service.Poll();
    EXPECT_EQ(loadError, "form unavailable");
}

TEST(DesktopConsentServiceTest, TheDialogWaitsForTheChoiceWhichIsKeptForALaterRun) {
    testing_support::TempFolder dir;
    DesktopConsentSettings s;
    s.required = true;
    s.choice = "pending";
    s.storeFile = dir / "consent.json";
    {
        DesktopConsentService service(s);
        Update(service, {});
        std::shared_ptr<ConsentForm> form;
        service.LoadForm([&](std::shared_ptr<ConsentForm> f, const std::string&) { form = f; });
        service.Poll();
        ASSERT_NE(form, nullptr);
        int dismissed = 0;
        form->Show([&](const std::string& e) {
            EXPECT_EQ(e, "");
            ++dismissed;
        });
        // While the choice stays "pending", polling neither closes the dialog nor calls back.
        for (int i = 0; i < 3; ++i) service.Poll();
        EXPECT_TRUE(service.dialogOpen());
        EXPECT_EQ(dismissed, 0);
        service.settings().choice = "decline";
        service.Poll();
        EXPECT_EQ(dismissed, 1);
        EXPECT_FALSE(service.dialogOpen());
        ASSERT_EQ(service.dialogs().size(), 1u);
        EXPECT_EQ(service.dialogs()[0].outcome, "decline");
        EXPECT_EQ(service.Status(), ConsentStatus::Obtained);
    }
    // No form is loaded or shown this time, so Obtained has to come from the choice kept in the
    // store file.
    DesktopConsentService later(s);
    Update(later, {});
    EXPECT_EQ(later.Status(), ConsentStatus::Obtained);
}

}  // namespace
}  // namespace sdk
