/*
 * Answers HTTP requests on a loopback socket with replies that a test sets by path. The
 * constructor binds and listens, then starts a thread that polls for connections and gives each
 * one a thread of its own. That thread reads one request, records it under its path, picks the
 * reply, waits out its delay, sends it and closes the connection. mutex_ guards the routes,
 * counts, received requests and connection list, while the atomic stopping_ ends the accept loop
 * and holds back replies not yet sent.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace sdk_test {
namespace {

// Tested before each recv, so a request can run past this by almost one 4096-byte buffer.
constexpr size_t kMaxRequestBytes = 64 * 1024;

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// After a bind to port 0 the kernel has picked the port, and getsockname is how to learn which.
int BoundPort(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

size_t ContentLength(const std::string& head) {
    // The leading line break ties the match to the start of a header line, so "X-Content-Length:"
    // does not count. Lowercasing keeps byte positions, so the offset found in the lowered copy
    // also fits head.
    const std::string name = "\r\ncontent-length:";
    std::string lower = head;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t at = lower.find(name);
    return at == std::string::npos ? 0 : std::strtoul(head.c_str() + at + name.size(), nullptr, 10);
}

// Reads the request head and a body of Content-Length bytes (no chunked requests in these tests).
std::string ReadRequest(int fd, size_t& headEnd) {
    // The five seconds apply to each recv, not to the whole request; a client that goes quiet ends
    // the read with what has arrived.
    timeval limit{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    std::string bytes;
    char buffer[4096];
    // With a 40-byte head and a Content-Length of 10, this holds from 40 + 4 + 10 = 54 bytes on.
    auto complete = [&] {
        headEnd = bytes.find("\r\n\r\n");
        return headEnd != std::string::npos &&
               bytes.size() >= headEnd + 4 + ContentLength(bytes.substr(0, headEnd));
    };
    while (!complete() && bytes.size() < kMaxRequestBytes) {
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    // Without a blank line everything counts as head. Leaving npos here would make headEnd + 4
    // wrap round to 3 in Parse.
    if (headEnd == std::string::npos) headEnd = bytes.size();
    return bytes;
}

LoopbackHttpServer::Received Parse(const std::string& bytes, size_t headEnd, std::string& path) {
    LoopbackHttpServer::Received request;
    request.head = bytes.substr(0, headEnd);
    request.body = headEnd + 4 <= bytes.size() ? bytes.substr(headEnd + 4) : std::string();
    size_t space = request.head.find(' ');
    request.method = request.head.substr(0, space);
    // For "GET /songs HTTP/1.1" the spaces are at 3 and 10, so the path is the 10 - 3 - 1 = 6
    // characters "/songs". A query string stays part of the path, and so of the route's key.
    size_t end = space == std::string::npos ? space : request.head.find(' ', space + 1);
    path = space == std::string::npos ? std::string() : request.head.substr(space + 1, end - space - 1);
    return request;
}

void SendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE that would end the test process.
        ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

std::string ResponseBytes(const LoopbackHttpServer::Reply& reply) {
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " Test\r\n";
    out += "Content-Type: application/json\r\nConnection: close\r\n";
    if (reply.sendLength) out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
    out += "\r\n";
    return out + reply.body;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listenFd_, 16) != 0) {
        // The destructor does not run when the constructor throws, so the socket has to be closed
        // here.
        if (listenFd_ >= 0) close(listenFd_);
        throw std::runtime_error("cannot listen on loopback");
    }
    port_ = BoundPort(listenFd_);
    // Started last, because the loop uses listenFd_ at once.
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    Stop();
}

void LoopbackHttpServer::Route(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(reply);
}

void LoopbackHttpServer::Stop() {
    // Only the first call does the work, so the destructor may follow an explicit Stop().
    if (stopping_.exchange(true)) return;
    stopped_.notify_all();
    // The accept thread must end before its socket is closed and before the connection list is
    // taken, or a late connection could miss the join.
    acceptThread_.join();
    close(listenFd_);
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(mutex_);
        connections.swap(connections_);
    }
    // Joined with mutex_ released, since connection threads need it in Record and
    // WaitUnlessStopped.
    for (std::thread& t : connections) t.join();
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LoopbackHttpServer::requestCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
}

LoopbackHttpServer::Received LoopbackHttpServer::lastRequest(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = received_.find(path);
    return it == received_.end() ? Received{} : it->second;
}

int LoopbackHttpServer::UnusedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int port = BoundPort(fd);
    close(fd);
    return port;
}

void LoopbackHttpServer::AcceptLoop() {
    while (!stopping_) {
        pollfd waiting{listenFd_, POLLIN, 0};
        // The 20 ms timeout lets an idle loop notice stopping_.
        if (poll(&waiting, 1, 20) <= 0) continue;
        int fd = accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, fd] { Serve(fd); });
    }
}

void LoopbackHttpServer::Serve(int fd) {
    size_t headEnd = 0;
    std::string bytes = ReadRequest(fd, headEnd);
    std::string path;
    Received request = Parse(bytes, headEnd, path);
    Reply reply = Record(request, path);
    if (WaitUnlessStopped(reply.delaySeconds)) SendAll(fd, ResponseBytes(reply));
    shutdown(fd, SHUT_RDWR);
    close(fd);
}

LoopbackHttpServer::Reply LoopbackHttpServer::Record(const Received& request, const std::string& path) {
    std::lock_guard lock(mutex_);
    // Counted before the delay and even for a path without a route, so a test can see a request
    // whose reply is still held back.
    counts_[path]++;
    received_[path] = request;
    auto it = routes_.find(path);
    return it == routes_.end() ? Reply{404, "not found"} : it->second;
}

bool LoopbackHttpServer::WaitUnlessStopped(double seconds) {
    std::unique_lock lock(mutex_);
    // The wait releases mutex_, so a slow reply does not block other connections.
    stopped_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_.load(); });
    return !stopping_;
}

}  // namespace sdk_test
