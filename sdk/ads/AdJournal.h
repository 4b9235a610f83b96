// AdJournal: every request, show and outcome of both simulated networks, in the order they happened,
// for the automation snapshot's "ads" section:
//   {"time": 3.2, "network": "Applovin", "type": "Interstitial", "event": "shown", "unit": "...", ...}
// `time` is real seconds since start. Networks: "Applovin", "Admob". Types: the AdFormat names, and
// "Sdk" for initialisation. Events:
//   "init", "initialized"                      the SDK starts / reports it is ready
//   "request", "loaded", "loadFailed"          a load (loadFailed carries "error")
//   "show", "shown", "displayFailed"           the game asks to show / the ad is on screen / it failed
//   "clicked", "hidden", "rewarded", "revenue" (revenue carries "revenue" and "currency")
//   "hide", "destroyed"                        the game hides or destroys a banner view
//   "fullScreenOpened", "fullScreenClosed"     a collapsible banner expands / the player collapses it
//   "registered"                               native ad views registered by the game
// Optional fields: "unit", "placement", "error", "revenue", "currency", "collapsible".
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sdk/ads/AdFormat.h"

namespace sdk {

struct AdJournalEntry {
    double time = 0;
    std::string network;
    std::string type;
    std::string event;
    nlohmann::json extra = nlohmann::json::object();
};

// Only the last `capacity` entries are kept, so a long session does not grow without end; dropped()
// counts the older ones let go.
class AdJournal {
  public:
    static constexpr size_t kDefaultCapacity = 1000;

    explicit AdJournal(size_t capacity = kDefaultCapacity) : capacity_(capacity < 1 ? 1 : capacity) {}
    void SetCapacity(size_t capacity);
    void Add(AdJournalEntry entry);
    const std::vector<AdJournalEntry>& entries() const { return entries_; }
    size_t capacity() const { return capacity_; }
    size_t dropped() const { return dropped_; }
    // Entries of one network / type / event; empty strings match anything.
    std::vector<AdJournalEntry> Filter(const std::string& network, const std::string& type,
                                       const std::string& event) const;
    nlohmann::json ToJson() const;

  private:
    void Trim();

    std::vector<AdJournalEntry> entries_;
    size_t capacity_;
    size_t dropped_ = 0;
};

}  // namespace sdk
