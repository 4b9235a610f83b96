/*
 * Replaces files whole and sets up folders closed to other users. ReplaceFile goes through create,
 * write, sync, close and rename in that order, and the target keeps its old contents if any step
 * fails. Both public functions return false on failure and put a readable reason in problem, which
 * they leave untouched on success.
 */
#include "engine/platform/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText() {
    return std::strerror(errno);
}

// A name nobody can guess ahead of us; O_EXCL refuses it anyway if someone did.
fs::path TemporaryBeside(const fs::path& target) {
    static std::random_device device;
    static std::mt19937_64 draw(device());
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".tmp-%016llx", static_cast<unsigned long long>(draw()));
    fs::path temp = target;
    temp += suffix;
    return temp;
}

// write may take only part of the bytes, so the view shrinks by what was accepted until none is
// left. A call interrupted by a signal is repeated.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

bool ReplaceFile(const fs::path& target, std::string_view contents, std::string& problem) {
    int fd = -1;
    fs::path temp;
    // Only a name already taken is worth another draw, up to eight in all; other errors, such as a
    // missing folder, would just repeat.
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temp = TemporaryBeside(target);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        problem = "cannot create " + temp.string() + ": " + ErrnoText();
        return false;
    }
    const bool written = WriteAll(fd, contents) && ::fsync(fd) == 0;
    // Saved now because close may overwrite errno.
    const std::string writeError = written ? "" : ErrnoText();
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        problem = "cannot write " + temp.string() + ": " + (written ? ErrnoText() : writeError);
        ::unlink(temp.c_str());
        return false;
    }
    // The temporary file shares the target's folder, so the rename normally stays within one file
    // system, as rename requires.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        problem = "cannot replace " + target.string() + ": " + ErrnoText();
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool MakePrivateFolder(const fs::path& folder, std::string& problem) {
    // An existing entry is no failure yet; the checks below decide whether it will do.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        problem = "cannot create " + folder.string() + ": " + ErrnoText();
        return false;
    }
    struct stat info {};
    // lstat looks at a link itself instead of its destination, so a link to a folder fails the
    // next check.
    if (::lstat(folder.c_str(), &info) != 0) {
        problem = "cannot inspect " + folder.string() + ": " + ErrnoText();
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        problem = folder.string() + " is not a folder (a link or a file stands there)";
        return false;
    }
    if (info.st_uid != ::geteuid()) {
        problem = folder.string() + " belongs to another user";
        return false;
    }
    // The mask covers the group and other bits: 0750 leaves 050 and is refused, 0700 leaves 0 and
    // passes.
    if ((info.st_mode & 077) != 0) {
        problem = folder.string() + " is open to other users";
        return false;
    }
    return true;
}

}  // namespace engine
