// HttpRequest: one HTTP transfer to make: method, address, headers, body and its limits.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

enum class HttpMethod { Get, Post };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    // Whole header lines' parts: {"Content-Type", "application/x-www-form-urlencoded"}.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;  // sent with Post
    // The whole transfer, connection included. Zero or less: the client's default.
    double timeoutSeconds = 0;
    // Zero: the client's cap. A request can lower the cap, never raise it.
    size_t maxBodyBytes = 0;
};

}  // namespace sdk
