// The AdMob-style simulated network: collapsible banners with their expanded state, request extras,
// paid values, and native ads with their assets, view registration, impression and taps.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AdsTestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdMobSdk.h"

namespace sdk_test {
namespace {

using sdk::AdErrorCode;

// Exercises the AdMob-style half of the simulated ads in the world that AdsTestWorld provides. A
// typical test edits `settings`, calls Start to build and initialise the networks from them, then
// loads a banner or a native ad through a helper that also advances time past the load. The
// listeners turn callbacks into names in `calls` and into lastError and lastValue. Tests compare
// these with the objects found in the scene and with the journal. Settings have to be in place
// before Start, because the networks are built there.
constexpr const char* kCollap = "ca-app-pub-0000000000000000/1000000001";
constexpr const char* kNative = "ca-app-pub-0000000000000000/1000000002";

class AdMobSdkTest : public AdsTestWorld {
  protected:
    sdk::AdMobSdk& admob() { return ads->admob(); }

    // Returns the view once the load time has gone by, whether the load worked or not, so callers
    // check for "loaded" or "loadFailed" themselves. The listener is attached before LoadAd so
    // that no callback of this load can be missed.
    std::shared_ptr<sdk::BannerView> Banner(bool askCollapsible) {
        auto size =
            admob().GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(sdk::AdSize::kFullWidth);
        auto view = admob().CreateBannerView(kCollap, size, sdk::AdViewPosition::BottomCenter);
        sdk::BannerViewListener l;
        l.onAdLoaded = [this] { Note("loaded"); };
        l.onAdLoadFailed = [this](const sdk::AdError& e) {
            Note("loadFailed");
            lastError = e;
        };
        l.onFullScreenContentOpened = [this] { Note("opened"); };
        l.onFullScreenContentClosed = [this] { Note("closed"); };
        l.onAdPaid = [this](const sdk::AdValue& v) {
            Note("paid");
            lastValue = v;
        };
        l.onAdClicked = [this] { Note("clicked"); };
        view->SetListener(l);
        sdk::AdRequest request;
        // Unit id, size and position are the same for both kinds of request. Only these extras
        // mark a request as asking for a collapsible banner.
        if (askCollapsible)
            request.AddExtra("collapsible", "bottom").AddExtra("collapsible_request_id", "id-1");
        view->LoadAd(request);
        // With the fixture's 0.5 s load this is 0.53 s, or 53 frames. The three extra frames leave
        // room for what follows the load, as callers look for "opened" right after this helper
        // returns.
        Advance(settings.loadSeconds + 3 * kFrame);
        return view;
    }

    // Returns null when the load fails, with the reason in lastError. The loaded callback writes
    // to a local variable by reference, so the answer has to arrive during the Advance below.
    // `clicks` may be null; otherwise the counter must live as long as the ad can report taps.
    std::shared_ptr<sdk::NativeAd> LoadNative(int* clicks = nullptr) {
        std::shared_ptr<sdk::NativeAd> received;
        sdk::NativeAdLoadListener l;
        l.onNativeAdLoaded = [&received](std::shared_ptr<sdk::NativeAd> ad) { received = std::move(ad); };
        l.onAdFailedToLoad = [this](const sdk::AdError& e) { lastError = e; };
        l.onNativeAdClicked = [clicks] {
            if (clicks) ++*clicks;
        };
        admob().LoadNativeAd(kNative, sdk::AdRequest{}, l);
        Advance(settings.loadSeconds + 2 * kFrame);
        return received;
    }

    // The game's own holder: six named views under one inactive panel.
    engine::GameObject* Holder() {
        engine::GameObject* holder = world.CreateGameObject("nativeHolder");
        holder->transform().EnsureRect();
        // Starts hidden so that each test decides when the views come into sight, which is what
        // starts an impression.
        holder->SetActive(false);
        // RegisterAll finds the views by index, so creation order matters here: 0 icon, 1 ad
        // choices, 2 body, 3 headline, 4 advertiser, 5 call to action. A change to either list
        // needs the same change in the other.
        for (const char* name : {"native_Icon", "native_adchoiseIcon"})
            world.CreateGameObject(name, holder)->AddComponent<engine::Image>();
        for (const char* name :
             {"native_txt_body", "native_txt_headline", "native_txt_advertiser", "native_txt_cta"})
            world.CreateGameObject(name, holder)->AddComponent<engine::Text>();
        return holder;
    }

    static void RegisterAll(sdk::NativeAd& ad, engine::GameObject* holder) {
        EXPECT_TRUE(ad.RegisterIconImageGameObject(holder->child(0)));
        EXPECT_TRUE(ad.RegisterAdChoicesLogoGameObject(holder->child(1)));
        EXPECT_TRUE(ad.RegisterBodyTextGameObject(holder->child(2)));
        EXPECT_TRUE(ad.RegisterHeadlineTextGameObject(holder->child(3)));
        EXPECT_TRUE(ad.RegisterAdvertiserTextGameObject(holder->child(4)));
        EXPECT_TRUE(ad.RegisterCallToActionGameObject(holder->child(5)));
    }

    // Goes through the EventTrigger and not a Button as Tap does. Holder adds only images and
    // texts, so the trigger has to come from registering the view with an ad. A failed ASSERT here
    // leaves this helper only, and the calling test carries on.
    static void TapView(engine::GameObject* view) {
        auto* trigger = view->GetComponent<engine::EventTrigger>();
        ASSERT_NE(trigger, nullptr) << view->name() << " does not take taps";
        engine::PointerEventData e;
        trigger->OnPointerClick(e);
    }

    // Empty until a load fails; a later failure overwrites an earlier one.
    std::optional<sdk::AdError> lastError;
    std::optional<sdk::AdValue> lastValue;
};

// The last flag is the expected result: true only when the request asks and the network offers.
struct CollapsibleCase {
    const char* name;
    bool askCollapsible;
    bool networkServesCollapsible;
    bool collapsible;
};

class AdMobCollapsibleTest : public AdMobSdkTest, public ::testing::WithParamInterface<CollapsibleCase> {};

TEST_P(AdMobCollapsibleTest, ServedCollapsibleOnlyWhenAskedAndOffered) {
    const CollapsibleCase& c = GetParam();
    // Set before Start, which passes the settings to the networks.
    settings.collapsible = c.networkServesCollapsible;
    Start();
    auto view = Banner(c.askCollapsible);
    ASSERT_TRUE(Called("loaded"));
    EXPECT_EQ(view->IsCollapsible(), c.collapsible);
    engine::GameObject* strip = world.Find("AdCollapBanner");
    // The strip is expected in all three cases. Only the expanded part and its "opened" callback
    // depend on the outcome.
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->activeInHierarchy());
    EXPECT_EQ(Called("opened"), c.collapsible);
    EXPECT_EQ(world.Find("AdCollapExpanded") != nullptr, c.collapsible);
    // The journal files a request under what was asked, not what was served: AskedNotOffered
    // counts as "CollapBanner" although the view is not collapsible.
    EXPECT_EQ(ads->journal().Filter("Admob", c.askCollapsible ? "CollapBanner" : "Banner", "request").size(),
              1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdMobCollapsibleTest,
                         ::testing::Values(CollapsibleCase{"AskedAndOffered", true, true, true},
                                           CollapsibleCase{"AskedNotOffered", true, false, false},
                                           CollapsibleCase{"NotAsked", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdMobSdkTest, CollapsingTheExpandedBannerLeavesTheStripAndTellsTheGame) {
    Start();
    auto view = Banner(true);
    ASSERT_TRUE(Called("opened"));
    EXPECT_FALSE(engine::Application::isPaused()) << "an expanded banner is an overlay, not a new screen";
    Tap(world.Find("bt_collapse_ad"));
    Advance(2 * kFrame);
    EXPECT_TRUE(Called("closed"));
    EXPECT_EQ(world.Find("AdCollapExpanded"), nullptr);
    ASSERT_NE(world.Find("AdCollapBanner"), nullptr);
    EXPECT_TRUE(world.Find("AdCollapBanner")->activeInHierarchy());
    // The whole sequence is compared, so an extra, missing or swapped event fails. Revenue comes
    // before the expanded state opens, and the tap on the strip happens later and is therefore not
    // in the list.
    EXPECT_EQ(Journal("Admob", "CollapBanner"),
              (std::vector<std::string>{"request", "loaded", "shown", "revenue", "fullScreenOpened",
                                        "fullScreenClosed"}));

    // Paid value of the impression, in micros of US dollars.
    ASSERT_TRUE(lastValue);
    EXPECT_EQ(lastValue->currencyCode, "USD");
    // Adding 0.5 before the cast rounds to the nearest micro. A revenue of 0.0015 gives about
    // 1500.5 and is cut to 1500, while without it a product of 1499.9999 would become 1499.
    EXPECT_EQ(lastValue->valueMicros,
              static_cast<int64_t>(settings.RevenueOf(sdk::AdFormat::CollapBanner) * 1e6 + 0.5));

    Tap(world.Find("AdCollapBanner"));
    Advance(kFrame);
    EXPECT_TRUE(Called("clicked"));
    EXPECT_GT(view->GetHeightInPixels(), 0);
    EXPECT_EQ(view->GetWidthInPixels(), static_cast<float>(engine::Screen::width()));
    // Hide only deactivates the strip, so Find must still return it on the next line. Destroy
    // removes it, which is checked after one more frame.
    view->Hide();
    EXPECT_FALSE(world.Find("AdCollapBanner")->activeInHierarchy());
    view->Destroy();
    Advance(kFrame);
    EXPECT_EQ(world.Find("AdCollapBanner"), nullptr);
}

TEST_F(AdMobSdkTest, AutoCloseCollapsesTheExpandedBanner) {
    settings.autoCloseSeconds = 1;
    Start();
    auto view = Banner(true);
    ASSERT_TRUE(Called("opened"));
    // The banner opened in the last few frames of the helper, at most about 0.03 s ago. So 0.8 s
    // stays short of the 1 s limit, and a further 0.3 s goes past it.
    Advance(0.8);
    EXPECT_FALSE(Called("closed"));
    Advance(0.3);
    EXPECT_TRUE(Called("closed"));
}

TEST_F(AdMobSdkTest, BannerLoadFailureCarriesTheConfiguredCode) {
    settings.fill = false;
    settings.error = AdErrorCode::NetworkError;
    Start();
    auto view = Banner(true);
    ASSERT_TRUE(Called("loadFailed"));
    // The callback notes "loadFailed" and stores the error together, so the ASSERT above also
    // ensures that lastError holds a value.
    EXPECT_EQ(lastError->code, AdErrorCode::NetworkError);
    EXPECT_FALSE(view->IsCollapsible());
    EXPECT_EQ(world.Find("AdCollapBanner"), nullptr);
}

TEST_F(AdMobSdkTest, NativeAdGivesItsAssetsAndEarnsOnceWhenItsViewsAreSeen) {
    Start();
    int clicks = 0;
    auto ad = LoadNative(&clicks);
    ASSERT_NE(ad, nullptr);
    ASSERT_NE(ad->GetIconTexture(), nullptr);
    EXPECT_EQ(ad->GetIconTexture()->rect.w, 128);
    ASSERT_NE(ad->GetAdChoicesLogoTexture(), nullptr);
    EXPECT_EQ(ad->GetAdChoicesLogoTexture()->rect.w, 40);
    for (const std::string& text :
         {ad->GetBodyText(), ad->GetHeadlineText(), ad->GetAdvertiserText(), ad->GetCallToActionText()})
        EXPECT_FALSE(text.empty());
    EXPECT_EQ(ad->adUnitId(), kNative);

    int paid = 0;
    // This first handler counts too, so a final count of 1 shows that the second call replaced it;
    // with both attached, one payment would count 2.
    ad->SetPaidListener([&](const sdk::AdValue&) { ++paid; });
    ad->SetPaidListener([&](const sdk::AdValue& v) {  // replaces: never two handlers
        ++paid;
        lastValue = v;
    });
    engine::GameObject* holder = Holder();
    RegisterAll(*ad, holder);
    // Null is refused with false after all six views were accepted, and the impression below must
    // still come.
    EXPECT_FALSE(ad->RegisterBodyTextGameObject(nullptr));
    Advance(5 * kFrame);
    EXPECT_EQ(paid, 0) << "earned while its holder was hidden";
    EXPECT_FALSE(ad->impressionRecorded());

    holder->SetActive(true);
    Advance(5 * kFrame);
    EXPECT_TRUE(ad->impressionRecorded());
    // A further second in view gives a second payment the chance to show up; the count must stay
    // at 1.
    Advance(1.0);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(lastValue->valueMicros,
              static_cast<int64_t>(settings.RevenueOf(sdk::AdFormat::NativeAds) * 1e6 + 0.5));

    TapView(holder->child(5));
    Advance(kFrame);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(holder->child(3)->GetComponent<engine::Text>()->raycastTarget)
        << "a registered text takes taps";
}

TEST_F(AdMobSdkTest, ViewsRegisteredForANewerAdCountForItAlone) {
    Start();
    engine::GameObject* holder = Holder();
    // Visible from the start, so each ad can earn within the three frames that follow its
    // registration.
    holder->SetActive(true);
    int firstClicks = 0, secondClicks = 0, firstPaid = 0, secondPaid = 0;
    auto first = LoadNative(&firstClicks);
    first->SetPaidListener([&](const sdk::AdValue&) { ++firstPaid; });
    RegisterAll(*first, holder);
    // The first ad must earn here, before its views are handed to the second; that is why
    // firstPaid is 1 at the end although its taps no longer count.
    Advance(3 * kFrame);
    auto second = LoadNative(&secondClicks);
    second->SetPaidListener([&](const sdk::AdValue&) { ++secondPaid; });
    RegisterAll(*second, holder);
    Advance(3 * kFrame);
    TapView(holder->child(0));
    Advance(kFrame);
    EXPECT_EQ(firstClicks, 0);
    EXPECT_EQ(secondClicks, 1);
    EXPECT_EQ(firstPaid, 1);
    EXPECT_EQ(secondPaid, 1);
    // Both ads registered this same icon view. One handler left means the second registration took
    // the place of the first.
    EXPECT_EQ(
        holder->child(0)->GetComponent<engine::EventTrigger>()->count(engine::PointerEventKind::PointerClick),
        1u)
        << "re-registering must not stack tap handlers";
}

TEST_F(AdMobSdkTest, NativeLoadFailures) {
    // Built by hand because Start would also initialise the SDKs, and this part needs a load made
    // before that.
    ads = std::make_unique<sdk::SimulatedAds>(world, settings, settings);
    EXPECT_EQ(LoadNative(), nullptr);
    EXPECT_EQ(lastError->code, AdErrorCode::InternalError) << "loaded before initialisation";
    settings.fill = false;
    settings.error = AdErrorCode::NoFill;
    // Start assigns a newly built object, and the old one would be destroyed only after the new
    // one exists. Releasing it first keeps two sets of networks from sharing the world.
    ads.reset();
    Start();
    EXPECT_EQ(LoadNative(), nullptr);
    EXPECT_EQ(lastError->code, AdErrorCode::NoFill);
}

}  // namespace
}  // namespace sdk_test
