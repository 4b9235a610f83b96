// Where the packaged resources are, found at run time, so that one binary runs from its build tree,
// from an installed prefix wherever that prefix was moved, or from a folder the player names.
// Candidates, first match wins:
//   1. $BEATSTAGE_ASSETS: one folder holding the packaged resources (taken as given)
//   2. "beatstage.roots" beside the executable: one folder per line, relative to the executable's
//      folder (the build tree writes it: its generated folder, then the authored assets/)
//   3. <executable folder>/../share/beatstage: an installed prefix (as the install laid it out)
//   4. <d>/beatstage for each d of $XDG_DATA_DIRS (default /usr/local/share:/usr/share)
// Candidates 2 to 4 count only when one of their folders holds config/default.json.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class PackageRoots {
  public:
    struct Sources {
        std::string environment;                 // $BEATSTAGE_ASSETS
        std::filesystem::path executableFolder;  // empty when unknown
        std::string xdgDataDirs;
        // The process's environment and the running binary's folder.
        static Sources FromEnvironment();
    };

    static constexpr const char* kEnvironmentVariable = "BEATSTAGE_ASSETS";
    static constexpr const char* kRootsFile = "beatstage.roots";
    static constexpr const char* kShareFolder = "beatstage";
    // The file every complete package holds.
    static constexpr const char* kMarker = "config/default.json";

    // The roots to search, first first; empty when no candidate holds a package.
    static std::vector<std::filesystem::path> Find(const Sources& sources);
    // The folders a roots file names, relative ones taken from the file's own folder.
    static std::vector<std::filesystem::path> ReadRootsFile(const std::filesystem::path& file);
    static bool HoldsPackage(const std::vector<std::filesystem::path>& roots);
};

}  // namespace engine
