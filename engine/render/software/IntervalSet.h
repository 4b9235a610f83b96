// Disjoint half-open integer intervals kept in order: the columns of a band that opaque
// primitives have already claimed, walking the draw order backwards.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace engine::raster {

class IntervalSet {
  public:
    using Interval = std::pair<int, int>;  // [first, second)

    void Clear() { items_.clear(); }
    bool empty() const { return items_.empty(); }
    const std::vector<Interval>& items() const { return items_; }

    void Add(int a, int b) {
        if (a >= b) return;
        auto it = std::lower_bound(items_.begin(), items_.end(), Interval{a, a},
                                   [](const Interval& x, const Interval& y) { return x.second < y.first; });
        // `it` is the first interval that touches or follows [a, b); swallow every one it touches.
        auto last = it;
        while (last != items_.end() && last->first <= b) {
            a = std::min(a, last->first);
            b = std::max(b, last->second);
            ++last;
        }
        it = items_.erase(it, last);
        items_.insert(it, {a, b});
    }

    // The parts of [a, b) outside the set, appended to `out` in order.
    void Missing(int a, int b, std::vector<Interval>& out) const {
        for (const Interval& i : items_) {
            if (i.second <= a) continue;
            if (i.first >= b) break;
            if (i.first > a) out.push_back({a, i.first});
            a = std::max(a, i.second);
            if (a >= b) return;
        }
        if (a < b) out.push_back({a, b});
    }

  private:
    std::vector<Interval> items_;
};

}  // namespace engine::raster
