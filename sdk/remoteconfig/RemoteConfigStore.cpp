/*
 * Reads and writes the activated set as the same JSON that a fetch delivers, so RemoteDocument
 * judges both. Load tells "nothing saved" from "refused" by whether `problem` is empty.
 */
#include "sdk/remoteconfig/RemoteConfigStore.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/platform/PrivateFile.h"
#include "sdk/remoteconfig/RemoteDocument.h"

namespace sdk {
namespace {

// The saved set is never larger than a fetched document may be; a bigger file is not ours.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1} << 20;

}  // namespace

std::optional<RemoteValues> RemoteConfigStore::Load(std::string& problem) const {
    problem.clear();
    std::error_code ec;
    if (file_.empty() || !std::filesystem::exists(file_, ec)) return std::nullopt;
    std::uintmax_t size = std::filesystem::file_size(file_, ec);
    // Checked before reading, so an oversized file is never pulled into memory; exactly 1048576
    // bytes still passes.
    if (ec || size > kMaxFileBytes) {
        problem = ec ? ec.message() : "the file is too large";
        return std::nullopt;
    }
    std::ifstream in(file_, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that did not open has its fail bit set without end-of-file, and ends here instead of
    // being parsed as empty text.
    if (!in.good() && !in.eof()) {
        problem = "the file cannot be read";
        return std::nullopt;
    }
    RemoteDocument document = RemoteDocument::Parse(text);
    problem = document.problem;
    return document.values;
}

bool RemoteConfigStore::Save(const RemoteValues& values, std::string& problem) const {
    problem.clear();
    // Keeping nothing counts as success, so callers log no failure.
    if (file_.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    return engine::ReplaceFile(file_, RemoteDocument::Serialize(values), problem);
}

}  // namespace sdk
