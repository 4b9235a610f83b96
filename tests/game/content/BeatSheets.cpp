/*
 * Finds the authored beat sheets on disk, parses them and turns their entries into clip paths that
 * the content tests can load. LoadAllSheets walks the assets folder and reads the files in sorted
 * order, LoadThemeSheets filters that result by folder, and LoadClips resolves one beat's paths
 * through the shared Resources instance, whose roots the caller must have set. Nothing is cached,
 * so each call reads the sheets again.
 */
#include "game/content/BeatSheets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"

namespace game::content {
namespace {

bool IsSheet(const std::filesystem::path& p) {
    const std::string name = p.filename().string();
    // The suffix itself is 11 characters long, so a file named just ".beats.json" is not taken.
    return name.size() > 11 && name.ends_with(".beats.json");
}

Sheet ReadSheet(const std::filesystem::path& file) {
    std::ifstream in(file);
    const nlohmann::json j = nlohmann::json::parse(in);
    Sheet sheet;
    sheet.file = file.string();
    sheet.mode = j.at("mode").get<std::string>();
    sheet.timeLoop = j.at("timeLoop").get<float>();
    sheet.oneShot = j.value("oneShot", false);
    const std::string clipDir = j.at("clipDir").get<std::string>();
    for (const nlohmann::json& b : j.at("beats")) {
        SheetBeat beat;
        beat.id = b.at("id").get<std::string>();
        beat.cycleLoop = b.value("cycleLoop", 1);
        beat.lockByAds = b.value("lockByAds", false);
        // A layered beat is described by its first layer alone; a plain beat carries "clips"
        // directly.
        const nlohmann::json& layer = b.contains("layers") ? b.at("layers").at(0) : b;
        beat.clipCount = static_cast<int>(layer.at("clips").size());
        for (int k = 0; k < beat.clipCount; ++k)
            beat.clipPaths.push_back(clipDir + "/" + beat.id + "_" + std::to_string(k));
        sheet.beats.push_back(beat);
    }
    return sheet;
}

}  // namespace

std::vector<Sheet> LoadAllSheets() {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(BEATSTAGE_ASSETS_DIR))
        if (e.is_regular_file() && IsSheet(e.path())) files.push_back(e.path());
    // Directory iteration has no specified order, so sorting keeps the order of sheets, and of
    // failures, the same between runs.
    std::sort(files.begin(), files.end());
    std::vector<Sheet> sheets;
    for (const auto& f : files) sheets.push_back(ReadSheet(f));
    return sheets;
}

std::vector<Sheet> LoadThemeSheets() {
    std::vector<Sheet> themes;
    for (Sheet& s : LoadAllSheets())
        if (s.file.find("/Beats/") != std::string::npos) themes.push_back(std::move(s));
    return themes;
}

std::vector<engine::AudioClipPtr> LoadClips(const SheetBeat& beat) {
    std::vector<engine::AudioClipPtr> clips;
    // A failed load keeps its place, so clips[k] belongs to clipPaths[k].
    for (const std::string& path : beat.clipPaths)
        clips.push_back(engine::Resources::Instance().LoadClip(path));
    return clips;
}

}  // namespace game::content
