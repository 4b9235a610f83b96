/*
 * Runs HTTP transfers on one libcurl multi handle without blocking the caller. Send checks the
 * request, sets up a Transfer and adds it to the multi handle; Poll, called regularly on the same
 * thread, moves the transfers forward and hands finished ones to Complete, which either starts the
 * next redirect hop or posts the response. Callbacks go through the MainThreadQueue, for refusals
 * too, so Send and Poll do not call them directly. The queue must outlive the client. InstallOn
 * makes a world call Poll at PreUpdate.
 */
#include "sdk/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include "engine/core/World.h"
#include "sdk/MainThreadQueue.h"

namespace sdk {
namespace {

constexpr const char* kAllowedProtocols = "http,https";
constexpr long kMaxRedirects = 5;

// curl_global_init has to come before other libcurl use. IsAllowedUrl is static and can run before
// a client exists, so it calls this as well as the constructor.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

constexpr const char* kRefusedScheme = "refused: only http and https addresses are fetched";

std::string OverCapError(size_t cap) {
    return "body larger than " + std::to_string(cap) + " bytes";
}

// A line break would let a header value smuggle in headers or a second request.
bool HasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

bool HeadersAreSafe(const HttpRequest& request) {
    return std::none_of(request.headers.begin(), request.headers.end(),
                        [](const auto& h) { return HasLineBreak(h.first) || HasLineBreak(h.second); });
}

struct Origin {
    std::string scheme, host, port;
};

// CURLU_DEFAULT_PORT fills in the scheme's port when the address has none, so an http address
// without a port and the same one with :80 give equal origins. Text that does not parse gives
// nullopt.
std::optional<Origin> OriginOf(const std::string& url) {
    CURLU* parsed = curl_url();
    std::optional<Origin> origin;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char *scheme = nullptr, *host = nullptr, *port = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
            origin = Origin{scheme, host, port};
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(parsed);
    return origin;
}

}  // namespace

// `to` must itself be an allowed address. Then https is accepted from any origin that parses, and
// a plain http target only from the same scheme, host and port: https to http is refused, and so
// is http on port 80 to http on port 8080.
bool HttpClient::IsSafeRedirect(const std::string& from, const std::string& to) {
    if (!IsAllowedUrl(to)) return false;
    const auto a = OriginOf(from);
    const auto b = OriginOf(to);
    if (!a || !b) return false;
    if (b->scheme == "https") return true;
    return a->scheme == b->scheme && a->host == b->host && a->port == b->port;
}

bool HttpClient::IsAllowedUrl(const std::string& url) {
    InitCurlOnce();
    CURLU* parsed = curl_url();
    bool allowed = false;
    // Without CURLU_DEFAULT_SCHEME an address without a scheme is refused rather than guessed.
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
            std::string s = scheme;
            allowed = (s == "http" || s == "https") && host[0] != '\0';
        }
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(parsed);
    return allowed;
}

// One running transfer. Owns its easy handle and everything libcurl points into.
struct Transfer {
    HttpClient::RequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // CURLOPT_POSTFIELDS keeps the pointer without copying, so the body lives here until the
    // transfer ends.
    std::string requestBody;
    std::string body;
    size_t cap = 0;
    bool overCap = false;
    bool post = false;
    std::string url;  // of the hop under way
    long redirectsLeft = 0;
    std::string refusedRedirect;
    HttpClient::Callback callback;
    char errorText[CURL_ERROR_SIZE] = {};

    // The easy handle must be out of the multi handle by now; Cancel, Complete and ~Impl remove it
    // first.
    ~Transfer() {
        if (headers) curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
    }

    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        size_t bytes = size * count;
        // The body stays at or below cap, so the subtraction cannot wrap. With a cap of 100 and 90
        // bytes held, a chunk of 20 is more than the 10 left and is refused whole.
        if (bytes > t->cap - t->body.size()) {
            t->overCap = true;
            return 0;  // libcurl ends the transfer with a write error
        }
        t->body.append(data, bytes);
        return bytes;
    }
};

class HttpClient::Impl {
  public:
    Impl(MainThreadQueue& queue, size_t maxBodyBytes) : queue_(queue), maxBodyBytes_(maxBodyBytes) {
        InitCurlOnce();
        multi_ = curl_multi_init();
    }

    ~Impl() {
        // libcurl wants easy handles removed, then cleaned up, then the multi handle cleaned up.
        // Callbacks of unfinished transfers are dropped without being called.
        for (auto& [id, transfer] : transfers_) curl_multi_remove_handle(multi_, transfer->easy);
        transfers_.clear();
        curl_multi_cleanup(multi_);
    }

    RequestId Send(HttpRequest request, Callback callback) {
        // The id is taken before the checks, so a refused request has one too and its error
        // arrives through the queue like other responses.
        RequestId id = nextId_++;
        if (!IsAllowedUrl(request.url)) {
            Finish(std::move(callback), HttpResponse{0, {}, kRefusedScheme});
            return id;
        }
        if (!HeadersAreSafe(request)) {
            Finish(std::move(callback), HttpResponse{0, {}, "refused: a header holds a line break"});
            return id;
        }
        auto transfer = std::make_unique<Transfer>();
        transfer->id = id;
        transfer->callback = std::move(callback);
        // A request can lower the client's limit but not raise it: with a client limit of 1000,
        // 500 gives 500, while 0 and 5000 give 1000.
        transfer->cap = request.maxBodyBytes > 0 && request.maxBodyBytes < maxBodyBytes_
                            ? request.maxBodyBytes
                            : maxBodyBytes_;
        transfer->easy = curl_easy_init();
        if (!transfer->easy || !Configure(*transfer, request) ||
            curl_multi_add_handle(multi_, transfer->easy) != CURLM_OK) {
            Finish(std::move(transfer->callback), HttpResponse{0, {}, "cannot start the transfer"});
            return id;
        }
        // The map takes over the pointer, not the object, so the addresses Configure gave to
        // libcurl stay valid.
        transfers_.emplace(id, std::move(transfer));
        return id;
    }

    // Drops a running transfer and its callback uncalled. A finished request is no longer in the
    // map, so a response already posted is not withdrawn here.
    void Cancel(RequestId id) {
        auto it = transfers_.find(id);
        if (it == transfers_.end()) return;
        curl_multi_remove_handle(multi_, it->second->easy);
        transfers_.erase(it);
    }

    void Poll() {
        if (transfers_.empty()) return;
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            // The fields are passed as values because the message itself does not survive
            // curl_multi_remove_handle in Complete.
            if (message->msg == CURLMSG_DONE) Complete(message->easy_handle, message->data.result);
        }
    }

    size_t pendingCount() const { return transfers_.size(); }

    std::optional<double> DownloadProgress(RequestId id) const {
        auto it = transfers_.find(id);
        if (it == transfers_.end()) return std::nullopt;
        curl_off_t total = -1, received = 0;
        curl_easy_getinfo(it->second->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        curl_easy_getinfo(it->second->easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
        // libcurl reports -1 for an unknown length, so there is no fraction to give. 50 of 200
        // bytes gives 0.25.
        if (total <= 0) return std::nullopt;
        return std::min(1.0, static_cast<double>(received) / static_cast<double>(total));
    }

    size_t maxBodyBytes() const { return maxBodyBytes_; }

  private:
    bool Configure(Transfer& t, const HttpRequest& request) {
        double timeout = request.timeoutSeconds > 0 && std::isfinite(request.timeoutSeconds)
                             ? request.timeoutSeconds
                             : kDefaultTimeoutSeconds;
        CURL* e = t.easy;
        bool ok = curl_easy_setopt(e, CURLOPT_URL, request.url.c_str()) == CURLE_OK &&
                  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, kAllowedProtocols) == CURLE_OK &&
                  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols) == CURLE_OK;
        if (!ok) return false;
        // Redirects are followed by hand (FollowRedirect), so that each hop can be judged.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        t.url = request.url;
        t.post = request.method == HttpMethod::Post;
        t.redirectsLeft = kMaxRedirects;
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // Rounded up, since a tiny timeout such as 0.0004 seconds would otherwise become 0
        // milliseconds, which libcurl takes as no limit. The time starts anew with each redirect
        // hop.
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(timeout * 1000)));
        // Stops a transfer early when the server declares a larger size; Write enforces the cap
        // when no size is declared.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.cap));
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::Write);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        for (const auto& [name, value] : request.headers) {
            t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
        }
        if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
        if (request.method == HttpMethod::Post) {
            t.requestBody = request.body;
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.requestBody.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.requestBody.c_str());
        }
        return true;
    }

    void Complete(CURL* easy, CURLcode result) {
        Transfer* raw = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &raw);
        auto it = raw ? transfers_.find(raw->id) : transfers_.end();
        if (it == transfers_.end()) return;
        // The handle has to leave the multi handle before it can be added again for the next hop
        // or cleaned up.
        curl_multi_remove_handle(multi_, easy);
        // When a hop starts, the entry stays in the map under the same id, so Cancel and
        // DownloadProgress keep working across redirects.
        if (result == CURLE_OK && FollowRedirect(*it->second)) return;
        std::unique_ptr<Transfer> t = std::move(it->second);
        transfers_.erase(it);
        Finish(std::move(t->callback), ResponseOf(*t, result));
    }

    // A POST never follows a redirect: its body would be dropped (301, 302) or sent to a host other
    // than the one configured (307, 308); the 3xx reaches the caller as a failed attempt. A GET
    // follows one to https, or within the same scheme and host. Returns whether the next hop started.
    bool FollowRedirect(Transfer& t) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        char* location = nullptr;
        if (status < 300 || status >= 400 || t.post ||
            curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location)
            return false;
        const std::string next = location;
        if (t.redirectsLeft <= 0) {
            t.refusedRedirect = "refused: more than " + std::to_string(kMaxRedirects) + " redirects";
            return false;
        }
        if (!IsSafeRedirect(t.url, next)) {
            t.refusedRedirect = "refused: a redirect from " + t.url + " to " + next +
                                " (only to https, or within the same scheme and host)";
            return false;
        }
        --t.redirectsLeft;
        t.url = next;
        // Discards the redirect's own body, so the next hop starts with the full cap and its body
        // alone reaches the caller.
        t.body.clear();
        return curl_easy_setopt(t.easy, CURLOPT_URL, t.url.c_str()) == CURLE_OK &&
               curl_multi_add_handle(multi_, t.easy) == CURLM_OK;
    }

    // The order of the tests matters. A refused redirect ends with CURLE_OK, so it is looked for
    // first, and a body over the cap can show up as a plain write error, so overCap is read before
    // the general case. A status such as 404 is no transfer failure: it comes back with its body.
    static HttpResponse ResponseOf(Transfer& t, CURLcode result) {
        HttpResponse response;
        if (result == CURLE_OK && !t.refusedRedirect.empty()) {
            response.error = t.refusedRedirect;
        } else if (result == CURLE_OK) {
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &response.status);
            response.body = std::move(t.body);
        } else if (t.overCap || result == CURLE_FILESIZE_EXCEEDED) {
            response.error = OverCapError(t.cap);
        } else if (result == CURLE_UNSUPPORTED_PROTOCOL) {
            response.error = kRefusedScheme;
        } else {
            response.error = t.errorText[0] ? t.errorText : curl_easy_strerror(result);
        }
        return response;
    }

    void Finish(Callback callback, HttpResponse response) {
        if (!callback) return;
        queue_.Post([callback = std::move(callback), response = std::move(response)] { callback(response); });
    }

    MainThreadQueue& queue_;
    size_t maxBodyBytes_;
    CURLM* multi_ = nullptr;
    RequestId nextId_ = 1;
    std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
};

HttpClient::HttpClient(MainThreadQueue& queue, size_t maxBodyBytes)
    : impl_(std::make_shared<Impl>(queue, maxBodyBytes)) {}

HttpClient::~HttpClient() = default;

HttpClient::RequestId HttpClient::Send(HttpRequest request, Callback callback) {
    return impl_->Send(std::move(request), std::move(callback));
}

HttpClient::RequestId HttpClient::Get(const std::string& url, double timeoutSeconds, Callback callback) {
    HttpRequest request;
    request.url = url;
    request.timeoutSeconds = timeoutSeconds;
    return Send(std::move(request), std::move(callback));
}

void HttpClient::Cancel(RequestId id) {
    impl_->Cancel(id);
}
void HttpClient::Poll() {
    impl_->Poll();
}
size_t HttpClient::pendingCount() const {
    return impl_->pendingCount();
}
std::optional<double> HttpClient::DownloadProgress(RequestId id) const {
    return impl_->DownloadProgress(id);
}
size_t HttpClient::maxBodyBytes() const {
    return impl_->maxBodyBytes();
}

void HttpClient::InstallOn(engine::World& world) {
    // The world may keep this system longer than the client lives. The weak pointer then locks to
    // null and the system does nothing, while a successful lock keeps Impl alive for the whole
    // Poll.
    std::weak_ptr<Impl> weak = impl_;
    world.AddSystem(engine::FrameStage::PreUpdate, [weak](engine::World&) {
        if (auto impl = weak.lock()) impl->Poll();
    });
}

}  // namespace sdk
