// ServerMgr: the framework's web transfers, each awaited by a frame routine on the application root
// over the sdk's HTTP client (libcurl multi, polled once per frame). Callbacks run on the main thread.
//
// A transfer fails (Error) on a connection error or an HTTP error status (400 and above); a failed
// transfer hands over no body. Nothing is retried and only the client's own time-out applies. A
// downloaded body is only data: no operation here loads or runs what it receives.
//
// When the manager is destroyed, transfers still running end without calling back.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "game/services/HttpRequestCallback.h"
#include "game/services/ServerForm.h"
#include "game/services/ServerRequest.h"

namespace engine {
class Component;
}

namespace sdk {
class HttpClient;
struct HttpRequest;
}  // namespace sdk

namespace game {

class GameMgr;

class ServerMgr {
  public:
    using TextCallback = std::function<void(HttpRequestCallback, const std::string&)>;
    using ResultCallback = std::function<void(HttpRequestCallback)>;
    using RequestCallback = std::function<void(const ServerRequest&)>;
    using ProgressCallback = std::function<void(float)>;
    using ImageCallback = std::function<void(const ServerRequest&, HttpRequestCallback)>;

    // Routines on the root; this machine's HTTP client, polled on the running World's frames.
    explicit ServerMgr(GameMgr* gameMgr);
    // Routines on `host`, transfers on `http` (which must outlive the manager).
    ServerMgr(engine::Component& host, sdk::HttpClient& http);
    ~ServerMgr();
    ServerMgr(const ServerMgr&) = delete;
    ServerMgr& operator=(const ServerMgr&) = delete;

    GameMgr* gameMgr = nullptr;

    // GET: Success with the body as text, or Error with the empty text.
    engine::RoutineHandle DownloadFromURL(const std::string& url, TextCallback callback);
    // POST of the form's fields: Success, or Error. A routine for the caller to start or await.
    engine::Routine IeUpload(std::string url, ServerForm form, ResultCallback callback);
    // GET, reporting the received fraction every frame until done, then the finished request.
    engine::RoutineHandle DownloadAssetbundle(const std::string& url, RequestCallback callback,
                                              ProgressCallback progress = {});
    // GET, then the finished request with Success only when it succeeded.
    engine::RoutineHandle DownloadImageServer(const std::string& url, ImageCallback callback);

  private:
    struct Link;
    struct Platform;

    std::shared_ptr<ServerRequest> Send(sdk::HttpRequest request, uint64_t* id = nullptr);
    engine::RoutineHandle Run(engine::Routine routine);

    std::unique_ptr<Platform> platform_;
    engine::Component* host_ = nullptr;
    // Shared with running routines, which see it gone once the manager is.
    std::shared_ptr<Link> link_;
};

}  // namespace game
