// AdReward: what a rewarded video gives when the player watched it to the end.
#pragma once

#include <string>

namespace sdk {

struct AdReward {
    std::string label = "reward";
    int amount = 1;
};

}  // namespace sdk
