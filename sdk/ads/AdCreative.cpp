/*
 * Serves simulated ad content from a fixed table, either by index or in turn through a counter.
 */
#include "sdk/ads/AdCreative.h"

#include <array>

namespace sdk {
namespace {

// Built on the first call and kept until the program exits, so the references At and Next hand out
// stay valid.
const std::array<AdCreative, 4>& Creatives() {
    static const std::array<AdCreative, 4> kAll{{
        {"Test Advertiser: Pixel Garden Games", "Grow a garden, one pixel at a time",
         "A relaxing puzzle garden. Test ad: nothing here is real.", "Install",
         engine::Color{0.16f, 0.55f, 0.34f, 1}},
        {"Test Advertiser: Rocket Noodle Co.", "Hot noodles, delivered by rocket",
         "Order in three taps. Test ad served by the simulated network.", "Order now",
         engine::Color{0.85f, 0.36f, 0.18f, 1}},
        {"Test Advertiser: Cloud Kite Travel", "Fly a kite above the clouds",
         "Weekend trips for dreamers. Test ad, no link is followed.", "Learn more",
         engine::Color{0.2f, 0.45f, 0.85f, 1}},
        {"Test Advertiser: Tidy Pocket Apps", "The to-do list that tidies itself",
         "Lists that sort themselves. Test ad for the simulated network.", "Get it",
         engine::Color{0.55f, 0.3f, 0.75f, 1}},
    }};
    return kAll;
}

}  // namespace

const AdCreative& AdCreative::At(size_t index) {
    // The modulo accepts an index past the end: with four entries, 5 gives entry 1.
    return Creatives()[index % Creatives().size()];
}

const AdCreative& AdCreative::Next() {
    // One counter serves all callers, so the creative an ad gets depends on how many were taken
    // before it; the first call gives entry 0.
    static size_t next = 0;
    return At(next++);
}

}  // namespace sdk
