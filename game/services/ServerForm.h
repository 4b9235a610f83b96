// ServerForm: the fields of an upload, sent as an application/x-www-form-urlencoded POST body.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

class ServerForm {
  public:
    // Fields keep the order they were added in; a repeated name is sent twice.
    void AddField(std::string name, std::string value) {
        fields_.emplace_back(std::move(name), std::move(value));
    }
    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }

    // "name=value&..." with every byte outside A-Z a-z 0-9 - . _ ~ percent-encoded (space as %20).
    std::string EncodedBody() const;
    static std::string Escape(std::string_view text);

    static constexpr const char* kContentType = "application/x-www-form-urlencoded";

  private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace game
