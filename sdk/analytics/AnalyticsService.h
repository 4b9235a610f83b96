// AnalyticsService: a Firebase Analytics-style event log. The game logs an event by name with an
// ordered list of parameters; the service keeps it and delivers it on its own (see
// DesktopAnalyticsService). Main thread only; it never calls back.
#pragma once

#include <string>
#include <vector>

#include "sdk/analytics/AnalyticsParameter.h"

namespace sdk {

class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;
    virtual void LogEvent(const std::string& name,
                          const std::vector<AnalyticsParameter>& parameters = {}) = 0;
};

}  // namespace sdk
