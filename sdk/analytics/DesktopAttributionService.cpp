/*
 * Hands each revenue record, converted to JSON, to the recorder.
 */
#include "sdk/analytics/DesktopAttributionService.h"

namespace sdk {

void DesktopAttributionService::TrackAdRevenue(const AdRevenueRecord& record) {
    recorder_.Record(record.ToJson());
}

}  // namespace sdk
