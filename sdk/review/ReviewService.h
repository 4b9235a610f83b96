// ReviewService: the store's in-app review - request a review flow, then launch it with the
// information the request gave. Both steps finish at later frames. Main thread only.
#pragma once

#include <memory>

#include "sdk/review/ReviewOperation.h"

namespace sdk {

class ReviewService {
  public:
    virtual ~ReviewService() = default;
    virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

}  // namespace sdk
