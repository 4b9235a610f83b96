/*
 * Picks the data folder from gathered sources and makes sure it exists. Choose ranks the sources
 * and creates nothing. Resolve creates the pick and, if that fails, tries a per-user folder under
 * the temporary directory, then a randomly named one, and throws when none can be had.
 */
#include "engine/platform/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/PrivateFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeFromPasswordDatabase() {
    const passwd* entry = getpwuid(getuid());
    // The lookup gives null when the user has no entry; an empty result lets Choose go on to the
    // temporary directory.
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

bool Create(const fs::path& folder, std::error_code& ec) {
    fs::create_directories(folder, ec);
    // create_directories returns false for a folder that already exists, so success is judged by
    // the error code and by what is now at the path.
    return !ec && fs::is_directory(folder, ec);
}

}  // namespace

DataDir::Sources DataDir::Sources::FromEnvironment(std::optional<fs::path> commandLine) {
    Sources sources;
    sources.commandLine = std::move(commandLine);
    sources.xdgDataHome = EnvironmentValue("XDG_DATA_HOME");
    sources.home = EnvironmentValue("HOME");
    if (sources.home.empty()) sources.home = HomeFromPasswordDatabase();
    return sources;
}

fs::path DataDir::Choose(const Sources& sources) {
    std::error_code ec;
    if (sources.commandLine && !sources.commandLine->empty()) {
        // Made absolute so that a later change of working directory can't move it: "x/../data"
        // started from /home/u gives /home/u/data. If that fails, the path is used as given.
        fs::path absolute = fs::absolute(*sources.commandLine, ec);
        return (ec ? *sources.commandLine : absolute).lexically_normal();
    }
    if (!sources.xdgDataHome.empty() && fs::path(sources.xdgDataHome).is_absolute())
        return fs::path(sources.xdgDataHome) / kFolderName;
    if (!sources.home.empty()) return fs::path(sources.home) / ".local" / "share" / kFolderName;
    return fs::temp_directory_path(ec) / kFolderName;
}

fs::path DataDir::Resolve(const Sources& sources) {
    const fs::path chosen = Choose(sources);
    std::error_code ec;
    if (Create(chosen, ec)) return chosen;

    // Taken before `ec` is reused for the temporary directory below, which would overwrite the
    // cause.
    const std::string reason = ec ? ec.message() : "not a folder";
    const fs::path temp = fs::temp_directory_path(ec);
    if (ec || temp.empty())
        throw std::runtime_error("DATA: could not create the data folder " + chosen.string() + " (" + reason +
                                 ") and there is no temporary folder to fall back on");
    // The user id keeps users apart in a shared temporary directory: user 1000 gets
    // "beatstage-1000", the same name on each run.
    const fs::path fallback = temp / (std::string(kFolderName) + "-" + std::to_string(getuid()));
    std::string refused;
    if (MakePrivateFolder(fallback, refused)) {
        log::Warning("DATA: could not create " + chosen.string() + " (" + reason + "); using " +
                     fallback.string() + " for this run");
        return fallback;
    }
    // Someone else holds the usual name: a fresh folder only we can enter.
    std::string pattern = (temp / (std::string(kFolderName) + "-XXXXXX")).string();
    // mkdtemp replaces the six X's in `pattern` in place, so afterwards the string holds the real
    // folder name.
    if (::mkdtemp(pattern.data())) {
        log::Warning("DATA: could not create " + chosen.string() + " (" + reason + ") and refused " +
                     fallback.string() + " (" + refused + "); using " + pattern + " for this run");
        return pattern;
    }
    throw std::runtime_error("DATA: could not create the data folder " + chosen.string() + " (" + reason +
                             ") nor a private one under " + temp.string() + " (" + refused + ")");
}

}  // namespace engine
