// HttpResponse: what one HTTP transfer ended with.
//
// `error` is empty when a whole response arrived, whatever its status; otherwise it says why the
// transfer failed (refused address, connection, time-out, body over the cap), and `status` is 0 and
// `body` empty, so a caller never acts on half a body.
#pragma once

#include <string>

namespace sdk {

struct HttpResponse {
    long status = 0;
    std::string body;
    std::string error;

    bool transferred() const { return error.empty(); }
    // A whole response with a 2xx status.
    bool ok() const { return transferred() && status >= 200 && status < 300; }
};

}  // namespace sdk
