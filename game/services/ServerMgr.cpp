/*
 * Sends GET and POST transfers and turns their outcome into callbacks from frame routines. Send
 * starts a transfer whose completion handler fills a shared ServerRequest through Finish. A
 * routine, started by Run or by IeUpload's caller, looks at that record once per frame and calls
 * back when it is done. Between frames the routines hold only weak references to link_, so they
 * end without a callback if the manager goes first.
 */
#include "game/services/ServerMgr.h"

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "game/core/GameMgr.h"
#include "sdk/MainThreadQueue.h"
#include "sdk/http/HttpClient.h"

namespace game {

// Does not own the client. Its lifetime stands for the manager's: once link_ is reset, an expired
// weak reference tells a routine that the client may no longer be used.
struct ServerMgr::Link {
    sdk::HttpClient* http = nullptr;
};

// This machine's client with its own queue; the queue outlives the client.
struct ServerMgr::Platform {
    sdk::MainThreadQueue queue;
    sdk::HttpClient http{queue};

    explicit Platform(engine::World* world) {
        if (!world) return;
        // Polled before the drain, so a transfer that ends in a frame is delivered in that frame.
        http.InstallOn(*world);
        queue.InstallOn(*world);
    }
};

namespace {

// An error left empty is what makes result() Success, so each failing branch must set one. Status
// 404 gives "HTTP 404" and leaves text empty; status 200 copies the body. Progress becomes 1 on
// failure too.
void Finish(ServerRequest& request, const sdk::HttpResponse& response) {
    request.isDone = true;
    request.downloadProgress = 1;
    request.responseCode = response.status;
    if (!response.transferred()) {
        request.error = response.error;
    } else if (response.status >= 400) {
        request.error = "HTTP " + std::to_string(response.status);
    } else {
        request.text = response.body;
    }
}

// Done, or the manager that sent it is gone (and its transfer with it). Polled with NextFrame
// rather than WaitUntil: g++ 12 mishandles a capturing lambda temporary inside co_await.
bool Over(const ServerRequest& request, const std::weak_ptr<void>& link) {
    return request.isDone || link.expired();
}

}  // namespace

ServerMgr::ServerMgr(GameMgr* gameMgr)
    : gameMgr(gameMgr),
      platform_(std::make_unique<Platform>(gameMgr->world() ? gameMgr->world() : engine::World::Current())),
      host_(gameMgr) {
    link_ = std::make_shared<Link>(Link{&platform_->http});
}

ServerMgr::ServerMgr(engine::Component& host, sdk::HttpClient& http)
    : host_(&host), link_(std::make_shared<Link>(Link{&http})) {}

ServerMgr::~ServerMgr() {
    // Expires the routines' weak references before any member is destroyed, so whatever runs while
    // platform_ is torn down already finds the manager gone.
    link_.reset();
}

std::shared_ptr<ServerRequest> ServerMgr::Send(sdk::HttpRequest request, uint64_t* id) {
    auto pending = std::make_shared<ServerRequest>();
    // Copied first, because the request is moved away in the call below.
    pending->url = request.url;
    // The handler captures the shared record and not the manager, so writing the result stays
    // valid after either the routine or the manager has ended.
    uint64_t sent = link_->http->Send(
        std::move(request), [pending](const sdk::HttpResponse& response) { Finish(*pending, response); });
    if (id) *id = sent;
    return pending;
}

// Without a host the routine is not started and the caller gets an empty handle.
engine::RoutineHandle ServerMgr::Run(engine::Routine routine) {
    return host_ ? host_->StartCoroutine(std::move(routine)) : engine::RoutineHandle{};
}

namespace {

sdk::HttpRequest Get(const std::string& url) {
    sdk::HttpRequest request;
    request.url = url;
    return request;
}

engine::Routine ieDownloadFromURL(std::shared_ptr<ServerRequest> request, std::weak_ptr<void> link,
                                  ServerMgr::TextCallback callback) {
    while (!Over(*request, link)) co_await engine::NextFrame{};
    // isDone is still false here if the manager went first. A transfer that had already finished
    // reports its result even then.
    if (!request->isDone || !callback) co_return;
    bool ok = request->result() == HttpRequestCallback::Success;
    callback(request->result(), ok ? request->text : std::string());
}

engine::Routine ieDownloadImage(std::shared_ptr<ServerRequest> request, std::weak_ptr<void> link,
                                ServerMgr::ImageCallback callback) {
    while (!Over(*request, link)) co_await engine::NextFrame{};
    if (request->isDone && callback) callback(*request, request->result());
}

}  // namespace

engine::RoutineHandle ServerMgr::DownloadFromURL(const std::string& url, TextCallback callback) {
    return Run(ieDownloadFromURL(Send(Get(url)), link_, std::move(callback)));
}

engine::Routine ServerMgr::IeUpload(std::string url, ServerForm form, ResultCallback callback) {
    sdk::HttpRequest post;
    post.method = sdk::HttpMethod::Post;
    post.url = std::move(url);
    post.headers.emplace_back("Content-Type", ServerForm::kContentType);
    post.body = form.EncodedBody();
    std::shared_ptr<ServerRequest> request = Send(std::move(post));
    // From here on only locals are used, so the manager may be destroyed while the routine waits;
    // it must still exist when the body starts.
    std::weak_ptr<void> link = link_;
    while (!Over(*request, link)) co_await engine::NextFrame{};
    if (request->isDone && callback) callback(request->result());
}

engine::RoutineHandle ServerMgr::DownloadAssetbundle(const std::string& url, RequestCallback callback,
                                                     ProgressCallback progress) {
    uint64_t id = 0;
    std::shared_ptr<ServerRequest> request = Send(Get(url), &id);
    std::weak_ptr<Link> link = link_;
    // The lambda captures nothing and takes its state as parameters, which are copied into the
    // coroutine frame. Captures would live in the temporary closure and dangle after this
    // statement.
    return Run([](std::shared_ptr<ServerRequest> request, std::weak_ptr<Link> link, uint64_t id,
                  RequestCallback callback, ProgressCallback progress) -> engine::Routine {
        while (!request->isDone) {
            std::shared_ptr<Link> alive = link.lock();
            if (!alive) co_return;
            // When the client has no fraction to give, the last value stands, starting from 0.
            if (auto fraction = alive->http->DownloadProgress(id))
                request->downloadProgress = static_cast<float>(*fraction);
            // Released before the callback and the suspension. Held across co_await, it would keep
            // the link alive past the manager, and the next frame would use a destroyed client.
            alive.reset();
            if (progress) progress(request->downloadProgress);
            co_await engine::NextFrame{};
        }
        // Runs for failed transfers as well, so the receiver has to check result().
        if (callback) callback(*request);
    }(std::move(request), std::move(link), id, std::move(callback), std::move(progress)));
}

engine::RoutineHandle ServerMgr::DownloadImageServer(const std::string& url, ImageCallback callback) {
    return Run(ieDownloadImage(Send(Get(url)), link_, std::move(callback)));
}

}  // namespace game
