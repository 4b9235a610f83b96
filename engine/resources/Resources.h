// Packaged resources addressed by a path without extension ("UI/UIHome", "dataBeats"). The roots are
// searched in order; by default they are the package PackageRoots finds (in the build tree: what the
// build generates first, then the authored assets/). Everything is loaded
// on first use and cached. A missing resource gives an empty result; a malformed one throws
// ContentError naming the file and the place.
#pragma once

#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace engine {

class GameObject;

class Resources {
public:
    static Resources& Instance();

    void SetRoots(std::vector<std::filesystem::path> roots);
    const std::vector<std::filesystem::path>& roots() const { return roots_; }
    // The file for `path` with one of the extensions, first root first.
    std::optional<std::filesystem::path> Resolve(const std::string& path, std::initializer_list<const char*> extensions) const;

    // Text resources: .txt, .csv, .json, .tmj, .tsj. Empty optional when missing.
    std::optional<std::string> LoadText(const std::string& path);
    // Any file's bytes by path with its extension ("Sounds/click.wav").
    std::optional<std::string> LoadBytes(const std::string& pathWithExtension);

    // A template (an object tree never placed in a scene); null when missing.
    const GameObject* LoadTemplate(const std::string& path);
    // Starts reading and parsing a template off the main thread; LoadTemplate then finishes it.
    void PrefetchTemplate(const std::string& path);
    bool IsTemplateReady(const std::string& path);

    // A sprite: PNG, with an optional "<path>.sprite.json" giving its pivot and pixels per unit, or
    // naming the sprites of a sheet (then the first sprite is returned). Null when missing.
    SpritePtr LoadSprite(const std::string& path);
    // Every sprite of a sheet, in atlas order (one sprite for a plain PNG).
    std::vector<SpritePtr> LoadSprites(const std::string& path);
    // A sprite of a sheet by exact name; null when absent.
    SpritePtr LoadSubSprite(const std::string& sheetPath, const std::string& name);
    std::shared_ptr<Texture> LoadTexture(const std::string& path);

    // Material JSON: {"shader": "Grayscale", "color": [...], "floats": {"_FillPhase": 0}}.
    MaterialPtr LoadMaterial(const std::string& path);

    // An audio clip (.ogg or .wav) decoded at the current mixer's rate (48 kHz without one). Null,
    // with a log line naming it, when missing or undecodable.
    AudioClipPtr LoadClip(const std::string& path);

    void ClearCache();

private:
    Resources();
    std::vector<SpritePtr> LoadSheetLocked(const std::string& path);
    const GameObject* BuildTemplateLocked(const std::string& path, const std::string& text, const std::string& file);

    std::vector<std::filesystem::path> roots_;
    std::recursive_mutex mutex_;
    std::map<std::string, std::unique_ptr<GameObject>> templates_;
    std::map<std::string, std::vector<SpritePtr>> sheets_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, MaterialPtr> materials_;
    std::map<std::string, AudioClipPtr> clips_;
    struct Prefetch {
        std::string file;
        std::string text;
    };
    std::map<std::string, std::shared_future<std::optional<Prefetch>>> prefetches_;
    std::vector<std::string> building_;  // templates being built, to catch a template nesting itself
};

}  // namespace engine
