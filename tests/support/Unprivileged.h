// Unprivileged: runs a check in a child process that cannot override file permissions, so tests of
// read-only folders and unreadable files mean the same as root (as in many containers) as for a
// player. The check returns an empty text when it holds, or what went wrong.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace testing_support {

// The check's complaint, or "" when it held.
inline std::string RunUnprivileged(const std::function<std::string()>& check) {
    int channel[2];
    if (pipe(channel) != 0) return "no pipe";
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(channel[0]);
        constexpr uid_t kNobody = 65534;
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
        const std::string complaint = check();
        if (!complaint.empty() && write(channel[1], complaint.data(), complaint.size()) < 0) _exit(4);
        _exit(complaint.empty() ? 0 : 1);
    }
    close(channel[1]);
    std::string complaint;
    char buffer[512];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        complaint.append(buffer, static_cast<size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "the check did not end normally";
    if (WEXITSTATUS(status) == 3) return "could not drop root's privileges";
    if (WEXITSTATUS(status) != 0 && complaint.empty()) return "the check failed";
    return complaint;
}

}  // namespace testing_support
