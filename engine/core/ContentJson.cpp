/*
 * Parses JSON through a SAX reader that builds the document and remembers where a failure
 * happened, then turns that byte position into a line and column. Loaders walk the result with
 * ContentNode, whose path grows by one escaped segment at each step down. The typed reads check
 * the JSON type before converting, and their failures go through Fail, which throws with the path
 * collected so far.
 */
#include "engine/core/ContentJson.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

// what() reads "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ...";
// keep the part a content author cares about.
std::string ParseErrorReason(const std::string& what) {
    // The search for the colon starts at "column ", so the example above yields "syntax error
    // ...". A message without a column loses only its bracketed prefix.
    size_t column = what.find("column ");
    if (column != std::string::npos) {
        size_t colon = what.find(": ", column);
        if (colon != std::string::npos) return what.substr(colon + 2);
    }
    size_t bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

// A JSON pointer uses '/' as separator and '~' as escape, so the key "a/b~c" becomes "a~1b~0c".
// Going character by character keeps an inserted '~' from being escaped again.
std::string EscapePointerSegment(std::string_view segment) {
    std::string out;
    out.reserve(segment.size());
    for (char ch : segment) {
        if (ch == '~')
            out += "~0";
        else if (ch == '/')
            out += "~1";
        else
            out += ch;
    }
    return out;
}

// A float with no fraction counts too: 3.0 passes, 3.5 does not.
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

namespace {

// Builds the document as nlohmann's own DOM reader does, but keeps the place of whatever error ends
// the parse, overflowing numbers included.
class LocatingReader {
  public:
    using json = nlohmann::json;
    explicit LocatingReader(json& into) : dom_(into, /*allow_exceptions=*/false) {}

    // Value events go straight to the DOM builder, and their result tells the parser whether to go
    // on.
    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return dom_.number_float(v, s); }
    bool string(json::string_t& v) { return dom_.string(v); }
    bool binary(json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) { return dom_.start_object(n); }
    bool key(json::string_t& v) { return dom_.key(v); }
    bool end_object() { return dom_.end_object(); }
    bool start_array(std::size_t n) { return dom_.start_array(n); }
    bool end_array() { return dom_.end_array(); }
    // The error arrives as an object, not as a throw, so its position can be kept. Returning false
    // ends the parse.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) {
        failed_ = true;
        position_ = position;
        reason_ = ParseErrorReason(error.what());
        return false;
    }

    bool failed() const { return failed_; }
    std::size_t position() const { return position_; }
    const std::string& reason() const { return reason_; }

  private:
    nlohmann::detail::json_sax_dom_parser<json> dom_;
    bool failed_ = false;
    std::size_t position_ = 0;
    std::string reason_;
};

}  // namespace

JsonParse ParseJsonLocated(const std::string& text) {
    JsonParse result;
    LocatingReader reader(result.document);
    // sax_parse is strict by default: text left over after the first value is an error too.
    const bool parsed = nlohmann::json::sax_parse(text, &reader);
    result.ok = parsed && !reader.failed();
    if (result.ok) return result;
    // A failed parse can leave a half-built document behind, so it is reset to null.
    result.document = nullptr;
    result.place = PlaceOfByte(text, reader.position());
    result.reason = reader.failed() ? reader.reason() : "not valid JSON";
    return result;
}

nlohmann::json ParseJsonContent(const std::string& text, const std::string& fileName) {
    JsonParse parsed = ParseJsonLocated(text);
    if (!parsed.ok)
        throw ContentError::AtLine(fileName, parsed.place.line, parsed.place.column, parsed.reason);
    // The move is needed because a member of a local is not moved implicitly; without it the whole
    // document would be copied.
    return std::move(parsed.document);
}

ContentNode::ContentNode(const nlohmann::json& value, const std::string& fileName, std::string path)
    : value_(&value), file_(&fileName), path_(std::move(path)) {}

ContentNode ContentNode::Child(const nlohmann::json& value, std::string_view segment) const {
    // From "/bones", segment "3" gives "/bones/3". The root path is empty, so its children start
    // with a single "/".
    return ContentNode(value, *file_, path_ + "/" + EscapePointerSegment(segment));
}

void ContentNode::Fail(const std::string& message) const {
    throw ContentError::AtPath(*file_, path_, message);
}

void ContentNode::FailType(const char* expected) const {
    Fail(std::string("expected ") + expected + ", got " +
         (value_->is_number() ? "a number" : value_->type_name()));
}

void ContentNode::ExpectObject() const {
    if (!value_->is_object()) FailType("an object");
}

void ContentNode::ExpectArray() const {
    if (!value_->is_array()) FailType("an array");
}

bool ContentNode::Has(std::string_view key) const {
    // Differs from Find in two ways: a member holding null counts as present, and a value that is
    // not an object gives false and does not throw.
    return value_->is_object() && value_->find(key) != value_->end();
}

std::optional<ContentNode> ContentNode::Find(std::string_view key) const {
    ExpectObject();
    auto it = value_->find(key);
    // Null is treated as absent, so Require throws for it and the Or readers return their
    // fallback.
    if (it == value_->end() || it->is_null()) return std::nullopt;
    return Child(*it, key);
}

ContentNode ContentNode::Require(std::string_view key) const {
    std::optional<ContentNode> child = Find(key);
    // Reported at this node's path, since the missing child has none. Fail does not return, so the
    // dereference below always has a value.
    if (!child) Fail("missing '" + std::string(key) + "'");
    return *child;
}

ContentNode ContentNode::At(size_t index) const {
    ExpectArray();
    // Checked first because indexing a const JSON array past its end is undefined.
    if (index >= value_->size()) Fail("missing element " + std::to_string(index));
    return Child((*value_)[index], std::to_string(index));
}

std::vector<ContentNode> ContentNode::Elements() const {
    ExpectArray();
    std::vector<ContentNode> out;
    out.reserve(value_->size());
    // Each node points into the document; the elements themselves are not copied.
    for (size_t i = 0; i < value_->size(); ++i) out.push_back(Child((*value_)[i], std::to_string(i)));
    return out;
}

std::vector<std::pair<std::string, ContentNode>> ContentNode::Members() const {
    ExpectObject();
    std::vector<std::pair<std::string, ContentNode>> out;
    out.reserve(value_->size());
    // nlohmann's default object is a sorted map, so members come in key order, not in the order of
    // the file.
    for (auto it = value_->begin(); it != value_->end(); ++it)
        out.emplace_back(it.key(), Child(it.value(), it.key()));
    return out;
}

float ContentNode::Float() const {
    if (!value_->is_number()) FailType("a number");
    return value_->get<float>();
}

int ContentNode::Int() const {
    if (!IsIntegral(*value_)) FailType("an integer");
    // A double holds every int exactly, so the limits compare correctly, and a 64-bit value such
    // as 3000000000 is refused before the cast can cut it. The integer is read as int64_t only
    // after that.
    double d = value_->get<double>();
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        Fail("integer out of range");
    return static_cast<int>(value_->is_number_float() ? d : value_->get<int64_t>());
}

uint32_t ContentNode::UInt32() const {
    if (!IsIntegral(*value_)) FailType("an unsigned integer");
    double d = value_->get<double>();
    // Negatives must be refused here, because reading -1 as uint64_t would wrap to a huge value.
    // 4294967295 is the largest value accepted.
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
    // Only an absent or null member takes the fallback; a wrong type throws at the child's path.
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
    // The fallback is this function's own copy, so it can be moved out.
    return child ? child->String() : std::move(fallback);
}

}  // namespace engine
