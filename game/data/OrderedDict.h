// OrderedDict<K, V>: a map that enumerates in insertion order - the catalogue's tables are listed
// in the order of their content rows (the background chooser, the mode lists rely on it). Adding a
// key that is present fails instead of overwriting. Lookups are logarithmic.
#pragma once

#include <cstddef>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace game {

template <class K, class V>
class OrderedDict {
  public:
    using Entry = std::pair<K, V>;

    // False (and nothing changes) when `key` is already present.
    bool TryAdd(K key, V value) {
        if (index_.count(key)) return false;
        index_.emplace(key, entries_.size());
        entries_.emplace_back(std::move(key), std::move(value));
        return true;
    }

    // The value under `key`, added default-constructed at the end when absent.
    V& GetOrAdd(const K& key) {
        if (V* found = Find(key)) return *found;
        TryAdd(key, V{});
        return entries_.back().second;
    }

    template <class Q>
    V* Find(const Q& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    template <class Q>
    const V* Find(const Q& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    template <class Q>
    bool Contains(const Q& key) const {
        return index_.find(key) != index_.end();
    }
    // Throws std::out_of_range when absent.
    template <class Q>
    const V& At(const Q& key) const {
        if (const V* found = Find(key)) return *found;
        throw std::out_of_range("OrderedDict: no such key");
    }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void Clear() {
        entries_.clear();
        index_.clear();
    }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

  private:
    std::vector<Entry> entries_;
    std::map<K, size_t, std::less<>> index_;
};

}  // namespace game
