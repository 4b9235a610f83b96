// One entry of a weighted random pick (UltilsFuntion::RandomItem): any value, its weight as a
// percentage, and an optional action run when it is picked.
#pragma once

#include <any>
#include <functional>
#include <utility>

namespace VondelFramework {

class RandomData {
  public:
    RandomData(std::any value_, float probability_, std::function<void()> callBack_ = {})
        : value(std::move(value_)), probability(probability_), callBack(std::move(callBack_)) {}

    std::any value;
    float probability;
    std::function<void()> callBack;
};

}  // namespace VondelFramework
