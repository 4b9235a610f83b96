// AdCreative: what a simulated ad shows — a test advertiser, a headline, a body, a call-to-action
// and its colour. Picked in turn from a small fixed set, so runs are repeatable.
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Math.h"

namespace sdk {

struct AdCreative {
    std::string advertiser;
    std::string headline;
    std::string body;
    std::string callToAction;
    engine::Color color;

    static const AdCreative& Next();
    static const AdCreative& At(size_t index);
};

}  // namespace sdk
