// PermissionRequest: one request for permission to post notifications. Its status is pending until
// the service answers it, at a frame; the answer never changes afterwards.
#pragma once

#include <memory>

#include "sdk/notifications/PermissionStatus.h"

namespace sdk {

class PermissionRequest {
  public:
    PermissionStatus Status() const { return status_; }
    bool IsPending() const { return status_ == PermissionStatus::RequestPending; }
    // The service's side: the first answer other than pending sticks.
    void Answer(PermissionStatus status) {
        if (IsPending()) status_ = status;
    }

  private:
    PermissionStatus status_ = PermissionStatus::RequestPending;
};

}  // namespace sdk
