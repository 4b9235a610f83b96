// HttpClient: HTTP and HTTPS transfers on libcurl's multi interface, advanced by Poll() once per
// frame on the main thread, so no transfer ever blocks a frame.
//
// Only http:// and https:// addresses are fetched; anything else is refused without touching the
// network. A GET follows up to five redirects, each to https or within the same scheme and host; a
// POST follows none (its 3xx answer comes back as it is), so an upload is never re-sent without its
// body or to another host. A response body larger than the cap fails the transfer rather than
// being cut. Every completion is posted to the MainThreadQueue given at construction, so callbacks
// run inside its drain, never inside Send or Poll. Main thread only; the queue must outlive the
// client. A transfer still running when the client is destroyed or cancelled never calls back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/http/HttpRequest.h"
#include "sdk/http/HttpResponse.h"

namespace engine {
class World;
}

namespace sdk {

class MainThreadQueue;

class HttpClient {
  public:
    using Callback = std::function<void(const HttpResponse&)>;
    using RequestId = uint64_t;

    static constexpr size_t kDefaultMaxBodyBytes = size_t{1} << 20;
    static constexpr double kDefaultTimeoutSeconds = 60;

    explicit HttpClient(MainThreadQueue& queue, size_t maxBodyBytes = kDefaultMaxBodyBytes);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    RequestId Send(HttpRequest request, Callback callback);
    RequestId Get(const std::string& url, double timeoutSeconds, Callback callback);
    // The transfer stops and its callback never runs. Unknown ids are ignored.
    void Cancel(RequestId id);

    // Moves every transfer on as far as it can go without waiting and posts the finished ones.
    void Poll();
    // Polls once per frame at the World's pre-update stage; the World may outlive the client.
    void InstallOn(engine::World& world);

    size_t pendingCount() const;
    // Received fraction 0..1 of a running transfer when its length is known; nullopt otherwise.
    std::optional<double> DownloadProgress(RequestId id) const;

    size_t maxBodyBytes() const;

    // Whether `url` is an http:// or https:// address with a host.
    static bool IsAllowedUrl(const std::string& url);
    // Whether a GET at `from` may follow a redirect to `to`: to https, or to the same scheme, host
    // and port (so https never falls back to http).
    static bool IsSafeRedirect(const std::string& from, const std::string& to);

  private:
    class Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace sdk
