/*
 * Keeps a bounded list of ad events, oldest first. SetCapacity and Add both finish with Trim, so
 * the list is within its capacity whenever Filter or ToJson reads it.
 */
#include "sdk/ads/AdJournal.h"

namespace sdk {

void AdJournal::SetCapacity(size_t capacity) {
    // A capacity of 0 becomes 1, as in the constructor, so the latest entry is always kept.
    capacity_ = capacity < 1 ? 1 : capacity;
    Trim();
}

void AdJournal::Add(AdJournalEntry entry) {
    entries_.push_back(std::move(entry));
    Trim();
}

void AdJournal::Trim() {
    if (entries_.size() <= capacity_) return;
    // Lowering the capacity from 1000 to 10 on a full journal drops the 990 oldest entries at once
    // and adds 990 to dropped_.
    const size_t excess = entries_.size() - capacity_;
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(excess));
    dropped_ += excess;
}

std::vector<AdJournalEntry> AdJournal::Filter(const std::string& network, const std::string& type,
                                              const std::string& event) const {
    std::vector<AdJournalEntry> out;
    for (const auto& e : entries_)
        if ((network.empty() || e.network == network) && (type.empty() || e.type == type) &&
            (event.empty() || e.event == event))
            out.push_back(e);
    return out;
}

nlohmann::json AdJournal::ToJson() const {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& e : entries_) {
        nlohmann::json line = {
            {"time", e.time}, {"network", e.network}, {"type", e.type}, {"event", e.event}};
        // Extra fields are written last, so one named "type" or "time" would replace the entry's
        // own value.
        for (const auto& [key, value] : e.extra.items()) line[key] = value;
        out.push_back(std::move(line));
    }
    return out;
}

}  // namespace sdk
