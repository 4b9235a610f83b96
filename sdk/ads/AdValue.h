// AdValue: the value of one impression as the AdMob-style SDK's paid event carries it, in micros of
// the currency (1,500 micros of "EUR" = 0.0015 euros).
#pragma once

#include <cstdint>
#include <string>

namespace sdk {

struct AdValue {
    enum class Precision { Unknown, Estimated, PublisherProvided, Precise };

    int64_t valueMicros = 0;
    std::string currencyCode = "USD";
    Precision precision = Precision::Precise;
};

}  // namespace sdk
