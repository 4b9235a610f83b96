/*
 * Works out where the game's music folder is, as a path only; nothing is created on disk. Resolve
 * tries the environment override, then the answer of a child process, then Music under the home
 * folder. A failure in the child comes back as an empty string, which turns into an empty path and
 * sends Resolve on to its fallback.
 */
#include "engine/platform/MusicFolder.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace engine {
namespace {

// Runs the program with fixed arguments and returns its first output line; empty on any failure.
std::string FirstLineOf(const char* program, char* const argv[]) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string out;
    if (spawned == 0) {
        char buffer[512];
        ssize_t n;
        // End of file comes only when no write end is left open, which is why the parent has
        // closed its own copy by now.
        while (out.size() < 4096 && (n = ::read(fds[0], buffer, sizeof buffer)) > 0)
            out.append(buffer, static_cast<size_t>(n));
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Output from a program that failed or died by a signal is dropped, even if it looks like
        // a path.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out.clear();
    }
    ::close(fds[0]);
    const size_t eol = out.find('\n');
    if (eol != std::string::npos) out.resize(eol);
    return out;
}

}  // namespace

std::filesystem::path MusicFolder::FromXdgUserDir(const std::filesystem::path& home) {
    char program[] = "xdg-user-dir";
    char kind[] = "MUSIC";
    char* const argv[] = {program, kind, nullptr};
    const std::filesystem::path answer = FirstLineOf(program, argv);
    // Without a MUSIC entry the tool answers the home folder itself: not a music folder.
    if (answer.empty() || !answer.is_absolute() || answer.lexically_normal() == home.lexically_normal())
        return {};
    return answer;
}

std::filesystem::path MusicFolder::Resolve(const std::string& appFolder) {
    // A relative override is ignored and the search goes on.
    if (const char* forced = std::getenv("BEATSTAGE_MUSIC_DIR");
        forced && std::filesystem::path(forced).is_absolute())
        return forced;
    const char* homeEnv = std::getenv("HOME");
    const std::filesystem::path home = homeEnv && *homeEnv ? homeEnv : "/tmp";
    std::filesystem::path music = FromXdgUserDir(home);
    // With HOME=/home/user, no answer and appFolder "Beat Stage", the result is
    // /home/user/Music/Beat Stage.
    if (music.empty()) music = home / "Music";
    return music / appFolder;
}

}  // namespace engine
