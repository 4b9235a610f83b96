/*
 * Chooses the folders that resources are read from. FromEnvironment gathers the process's
 * settings, and Find turns them into candidate root lists in order of priority, returning the
 * first that HoldsPackage accepts. Find takes its settings as an argument, so it depends only on
 * them and the file system.
 */
#include "engine/resources/PackageRoots.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Where an install puts the package, seen from its bin folder (cmake/Packaging.cmake).
#ifdef BEATSTAGE_PACKAGE_FROM_BINARY
constexpr const char* kPackageFromBinary = BEATSTAGE_PACKAGE_FROM_BINARY;
#else
constexpr const char* kPackageFromBinary = "../share/beatstage";
#endif

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The folder of the running binary, with a trailing separator; empty when the system does not say.
fs::path ExecutableFolder() {
    std::error_code ec;
    const fs::path binary = fs::read_symlink("/proc/self/exe", ec);
    if (ec || binary.empty()) return {};
    return binary.parent_path() / "";
}

// Empty entries are dropped: "/a::/b:" gives "/a" and "/b".
std::vector<std::string> SplitColons(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ':'))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

}  // namespace

PackageRoots::Sources PackageRoots::Sources::FromEnvironment() {
    Sources sources;
    sources.environment = EnvironmentValue(kEnvironmentVariable);
    sources.executableFolder = ExecutableFolder();
    sources.xdgDataDirs = EnvironmentValue("XDG_DATA_DIRS");
    return sources;
}

// One root with the marker is enough for the whole list; an empty list or a failed file check
// counts as no.
bool PackageRoots::HoldsPackage(const std::vector<fs::path>& roots) {
    std::error_code ec;
    for (const auto& root : roots)
        if (fs::is_regular_file(root / kMarker, ec)) return true;
    return false;
}

std::vector<fs::path> PackageRoots::ReadRootsFile(const fs::path& file) {
    std::vector<fs::path> roots;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Stripped before the blank test, so that an empty line ending in CR LF is skipped too.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        const fs::path folder(line);
        // With the file in /b/bin, "../gen" becomes /b/gen. The normalizing is textual and does
        // not need the folder to exist.
        roots.push_back((folder.is_absolute() ? folder : file.parent_path() / folder).lexically_normal());
    }
    return roots;
}

std::vector<fs::path> PackageRoots::Find(const Sources& sources) {
    // Returned without looking for the marker, so a wrong folder here is not replaced by a later
    // candidate.
    if (!sources.environment.empty()) return {fs::path(sources.environment)};

    std::vector<std::vector<fs::path>> candidates;
    if (!sources.executableFolder.empty()) {
        const fs::path exe = sources.executableFolder;
        std::error_code ec;
        if (fs::is_regular_file(exe / kRootsFile, ec)) candidates.push_back(ReadRootsFile(exe / kRootsFile));
        candidates.push_back({(exe / kPackageFromBinary).lexically_normal()});
    }
    const std::string dataDirs =
        sources.xdgDataDirs.empty() ? "/usr/local/share:/usr/share" : sources.xdgDataDirs;
    for (const std::string& dir : SplitColons(dataDirs))
        if (fs::path(dir).is_absolute()) candidates.push_back({fs::path(dir) / kShareFolder});

    // `roots` is a reference into the list, so without the move the return would copy it.
    for (auto& roots : candidates)
        if (HoldsPackage(roots)) return std::move(roots);
    return {};
}

}  // namespace engine
