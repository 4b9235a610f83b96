// Reading JSON content files with located errors. ParseJsonContent turns a syntax error into a
// ContentError with line and column; ContentNode wraps a value with its JSON pointer path so that a
// loader's schema checks ("expected a number", "missing 'bone'") name the exact place.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/ContentError.h"

namespace engine {

// A 1-based line and column in a text.
struct TextPlace {
    int line = 1;
    int column = 1;
};
// Where the byte that nlohmann's parse errors report (1-based) lies in `text`.
TextPlace PlaceOfByte(const std::string& text, size_t byte);

// The outcome of parsing a text that may not be JSON: the document, or why not and where. Every
// reader of outside text goes through this, since nlohmann reports a number too large for a double
// ("1e400") as out_of_range rather than parse_error, and without its place.
struct JsonParse {
    nlohmann::json document;
    bool ok = false;
    TextPlace place;
    std::string reason;
};
JsonParse ParseJsonLocated(const std::string& text);

// Throws ContentError "FILE:LINE:COL: message" when the text is not valid JSON.
nlohmann::json ParseJsonContent(const std::string& text, const std::string& fileName);

// A view of one value of a parsed document. It refers to the document and the file name, which must
// outlive it. Every accessor throws ContentError at this node's path when the value is of the wrong type.
class ContentNode {
  public:
    ContentNode(const nlohmann::json& value, const std::string& fileName, std::string path = "");

    const nlohmann::json& json() const { return *value_; }
    const std::string& path() const { return path_; }
    const std::string& fileName() const { return *file_; }

    bool IsNull() const { return value_->is_null(); }
    bool Has(std::string_view key) const;

    // Member of an object: Require throws when it is missing, Find gives nullopt (also for null).
    ContentNode Require(std::string_view key) const;
    std::optional<ContentNode> Find(std::string_view key) const;
    // Element of an array.
    ContentNode At(size_t index) const;

    std::vector<ContentNode> Elements() const;                         // this must be an array
    std::vector<std::pair<std::string, ContentNode>> Members() const;  // this must be an object

    float Float() const;
    int Int() const;
    uint32_t UInt32() const;
    bool Bool() const;
    std::string String() const;

    // Optional members with a fallback; present members must still have the right type.
    float FloatOr(std::string_view key, float fallback) const;
    int IntOr(std::string_view key, int fallback) const;
    bool BoolOr(std::string_view key, bool fallback) const;
    std::string StringOr(std::string_view key, std::string fallback) const;

    void ExpectObject() const;
    void ExpectArray() const;

    [[noreturn]] void Fail(const std::string& message) const;

  private:
    ContentNode Child(const nlohmann::json& value, std::string_view segment) const;
    [[noreturn]] void FailType(const char* expected) const;

    const nlohmann::json* value_;
    const std::string* file_;
    std::string path_;
};

}  // namespace engine
