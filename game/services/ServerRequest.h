// ServerRequest: one ServerMgr transfer as its callbacks see it. The body is kept as bytes of data:
// nothing downloaded is ever loaded as code or run.
#pragma once

#include <string>

#include "game/services/HttpRequestCallback.h"

namespace game {

struct ServerRequest {
    std::string url;
    bool isDone = false;
    long responseCode = 0;
    // Why the transfer failed: the connection's reason, or "HTTP <code>" for an error status.
    std::string error;
    // The response body; empty whenever the transfer failed.
    std::string text;
    float downloadProgress = 0;

    bool isConnectionError() const { return isDone && responseCode == 0 && !error.empty(); }
    // An HTTP error status (400 and above) arrived.
    bool isProtocolError() const { return isDone && responseCode >= 400; }
    HttpRequestCallback result() const {
        return isDone && error.empty() ? HttpRequestCallback::Success : HttpRequestCallback::Error;
    }
};

}  // namespace game
