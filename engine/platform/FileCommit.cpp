/*
 * Lets the caller's function fill a neighbouring part file, then moves it into place by rename, so
 * an existing file stays untouched until the new one is complete.
 */
#include "engine/platform/FileCommit.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {

bool CommitFile(const std::string& path, const std::function<bool(std::FILE*, std::string*)>& write,
                std::string* error) {
    const std::string part = path + ".part";
    auto fail = [&](const std::string& why) {
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
        if (error) *error = why;
        return false;
    };
    std::FILE* f = std::fopen(part.c_str(), "wb");
    if (!f) return fail("cannot create '" + part + "': " + std::strerror(errno));
    std::string why;
    const bool wrote = write(f, &why);
    const bool flushed = std::fflush(f) == 0 && !std::ferror(f);
    // Saved before fclose, which may change errno.
    const int flushErrno = errno;
    // Closed even after a failed write, so the handle is not leaked and the part file can be
    // removed.
    const bool closed = std::fclose(f) == 0;
    if (!wrote) return fail(why);
    if (!flushed || !closed) return fail("cannot write '" + part + "': " + std::strerror(flushErrno));
    std::error_code ec;
    // Both names share a folder, and the rename replaces an older file at `path`.
    std::filesystem::rename(part, path, ec);
    if (ec) return fail("cannot rename '" + part + "' to '" + path + "': " + ec.message());
    return true;
}

}  // namespace engine
