// LoopbackHttpServer: a small real HTTP/1.1 server on 127.0.0.1 and a free port, for tests of the
// sdk's network code. Each path answers with a set reply: status, body, an optional delay before
// answering, and with or without a Content-Length (without: the body ends when the connection closes).
// Every connection is served on its own thread; Stop() ends them all and frees the port, so a test can
// take the server down in the middle.
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace sdk_test {

class LoopbackHttpServer {
  public:
    struct Reply {
        using Headers = std::vector<std::pair<std::string, std::string>>;
        Reply(int status = 200, std::string body = {}, double delaySeconds = 0, bool sendLength = true,
              Headers headers = {})
            : status(status),
              body(std::move(body)),
              delaySeconds(delaySeconds),
              sendLength(sendLength),
              headers(std::move(headers)) {}

        int status;
        std::string body;
        double delaySeconds;  // before answering
        bool sendLength;      // without: the body ends when the connection closes
        Headers headers;
    };

    // What the server last received on a path.
    struct Received {
        std::string method;
        std::string head;
        std::string body;
    };

    LoopbackHttpServer();  // listening when it returns; throws std::runtime_error when it cannot
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Unknown paths answer 404.
    void Route(const std::string& path, Reply reply);
    void Stop();

    int port() const { return port_; }
    std::string Url(const std::string& path) const;
    int requestCount(const std::string& path) const;
    Received lastRequest(const std::string& path) const;

    // A loopback port that nothing listens on (bound once, then released).
    static int UnusedPort();

  private:
    void AcceptLoop();
    void Serve(int fd);
    Reply Record(const Received& request, const std::string& path);
    bool WaitUnlessStopped(double seconds);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    std::map<std::string, Reply> routes_;
    std::map<std::string, int> counts_;
    std::map<std::string, Received> received_;
    std::vector<std::thread> connections_;
};

}  // namespace sdk_test
