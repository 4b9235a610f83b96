// AttributionService: an Adjust-style attribution service; the game sends it the revenue of every
// ad impression. Main thread only; it never calls back.
#pragma once

#include "sdk/analytics/AdRevenueRecord.h"

namespace sdk {

class AttributionService {
  public:
    virtual ~AttributionService() = default;
    virtual void TrackAdRevenue(const AdRevenueRecord& record) = 0;
};

}  // namespace sdk
