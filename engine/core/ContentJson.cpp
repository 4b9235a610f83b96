#include "engine/core/ContentJson.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

// what() reads "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ...";
// keep the part a content author cares about.
std::string ParseErrorReason(const std::string& what) {
    size_t column = what.find("column ");
    if (column != std::string::npos) {
        size_t colon = what.find(": ", column);
        if (colon != std::string::npos) return what.substr(colon + 2);
    }
    size_t bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

std::string EscapePointerSegment(std::string_view segment) {
    std::string out;
    out.reserve(segment.size());
    for (char ch : segment) {
        if (ch == '~') out += "~0";
        else if (ch == '/') out += "~1";
        else out += ch;
    }
    return out;
}

bool IsIntegral(const nlohmann::json& v) {
    if (v.is_number_integer()) return true;
    if (!v.is_number_float()) return false;
    double d = v.get<double>();
    return std::isfinite(d) && std::floor(d) == d;
}

}  // namespace

// nlohmann reports the 1-based byte at which it gave up; turn that into a line and column.
TextPlace PlaceOfByte(const std::string& text, size_t byte) {
    size_t offset = byte > 0 ? byte - 1 : 0;
    if (offset > text.size()) offset = text.size();
    TextPlace place;
    size_t lineStart = 0;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++place.line;
            lineStart = i + 1;
        }
    }
    place.column = static_cast<int>(offset - lineStart) + 1;
    return place;
}


nlohmann::json ParseJsonContent(const std::string& text, const std::string& fileName) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        TextPlace place = PlaceOfByte(text, e.byte);
        throw ContentError::AtLine(fileName, place.line, place.column, ParseErrorReason(e.what()));
    }
}

ContentNode::ContentNode(const nlohmann::json& value, const std::string& fileName, std::string path)
    : value_(&value), file_(&fileName), path_(std::move(path)) {}

ContentNode ContentNode::Child(const nlohmann::json& value, std::string_view segment) const {
    return ContentNode(value, *file_, path_ + "/" + EscapePointerSegment(segment));
}

void ContentNode::Fail(const std::string& message) const { throw ContentError::AtPath(*file_, path_, message); }

void ContentNode::FailType(const char* expected) const {
    Fail(std::string("expected ") + expected + ", got " + (value_->is_number() ? "a number" : value_->type_name()));
}

void ContentNode::ExpectObject() const {
    if (!value_->is_object()) FailType("an object");
}

void ContentNode::ExpectArray() const {
    if (!value_->is_array()) FailType("an array");
}

bool ContentNode::Has(std::string_view key) const {
    return value_->is_object() && value_->find(key) != value_->end();
}

std::optional<ContentNode> ContentNode::Find(std::string_view key) const {
    ExpectObject();
    auto it = value_->find(key);
    if (it == value_->end() || it->is_null()) return std::nullopt;
    return Child(*it, key);
}

ContentNode ContentNode::Require(std::string_view key) const {
    std::optional<ContentNode> child = Find(key);
    if (!child) Fail("missing '" + std::string(key) + "'");
    return *child;
}

ContentNode ContentNode::At(size_t index) const {
    ExpectArray();
    if (index >= value_->size()) Fail("missing element " + std::to_string(index));
    return Child((*value_)[index], std::to_string(index));
}

std::vector<ContentNode> ContentNode::Elements() const {
    ExpectArray();
    std::vector<ContentNode> out;
    out.reserve(value_->size());
    for (size_t i = 0; i < value_->size(); ++i) out.push_back(Child((*value_)[i], std::to_string(i)));
    return out;
}

std::vector<std::pair<std::string, ContentNode>> ContentNode::Members() const {
    ExpectObject();
    std::vector<std::pair<std::string, ContentNode>> out;
    out.reserve(value_->size());
    for (auto it = value_->begin(); it != value_->end(); ++it) out.emplace_back(it.key(), Child(it.value(), it.key()));
    return out;
}

float ContentNode::Float() const {
    if (!value_->is_number()) FailType("a number");
    return value_->get<float>();
}

int ContentNode::Int() const {
    if (!IsIntegral(*value_)) FailType("an integer");
    double d = value_->get<double>();
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) Fail("integer out of range");
    return static_cast<int>(value_->is_number_float() ? d : value_->get<int64_t>());
}

uint32_t ContentNode::UInt32() const {
    if (!IsIntegral(*value_)) FailType("an unsigned integer");
    double d = value_->get<double>();
    if (d < 0 || d > std::numeric_limits<uint32_t>::max()) Fail("expected an unsigned 32-bit integer");
    return static_cast<uint32_t>(value_->is_number_float() ? d : value_->get<uint64_t>());
}

bool ContentNode::Bool() const {
    if (!value_->is_boolean()) FailType("a boolean");
    return value_->get<bool>();
}

std::string ContentNode::String() const {
    if (!value_->is_string()) FailType("a string");
    return value_->get<std::string>();
}

float ContentNode::FloatOr(std::string_view key, float fallback) const {
    std::optional<ContentNode> child = Find(key);
    return child ? child->Float() : fallback;
}

int ContentNode::IntOr(std::string_view key, int fallback) const {
    std::optional<ContentNode> child = Find(key);
    return child ? child->Int() : fallback;
}

bool ContentNode::BoolOr(std::string_view key, bool fallback) const {
    std::optional<ContentNode> child = Find(key);
    return child ? child->Bool() : fallback;
}

std::string ContentNode::StringOr(std::string_view key, std::string fallback) const {
    std::optional<ContentNode> child = Find(key);
    return child ? child->String() : std::move(fallback);
}

}  // namespace engine
