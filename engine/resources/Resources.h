// Packaged resources addressed by a path without extension ("UI/UIHome", "dataBeats"). The roots are
// searched in order; by default they are the package PackageRoots finds (in the build tree: what the
// build generates first, then the authored assets/). Everything is loaded
// on first use and cached. A missing resource gives an empty result; a malformed one throws
// ContentError naming the file and the place.
//
// Content lives as long as it is used: ReleaseTemplate forgets a template (its clips and sprites go
// with its last instance), and Trim lets go of every cached clip, sprite sheet, texture and material
// that nothing outside the cache holds any more.
#pragma once

#include <atomic>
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
    std::optional<std::filesystem::path> Resolve(const std::string& path,
                                                 std::initializer_list<const char*> extensions) const;

    // Text resources: .txt, .csv, .json, .tmj, .tsj. Empty optional when missing.
    std::optional<std::string> LoadText(const std::string& path);
    // Any file's bytes by path with its extension ("Sounds/click.wav").
    std::optional<std::string> LoadBytes(const std::string& pathWithExtension);

    // A template (an object tree never placed in a scene); null when missing.
    const GameObject* LoadTemplate(const std::string& path);
    // Starts reading and parsing a template off the main thread; LoadTemplate then finishes it.
    void PrefetchTemplate(const std::string& path);
    bool IsTemplateReady(const std::string& path);
    // Blocks until a prefetch of `path` in flight has been read (at once when there is none).
    void WaitForTemplate(const std::string& path);
    // Starts decoding, on a worker, the images that the template at `path` names in its "sprite"
    // fields (its own, not those of templates it nests), so that building the template later finds
    // them decoded. A screen's images are then decoded while an earlier screen waits. LoadTexture
    // takes the decoded image as it would have decoded it itself, so nothing else changes.
    void PrefetchTemplateImages(const std::string& path);

    // A sprite: PNG, with an optional "<path>.sprite.json" giving its pivot and pixels per unit, or
    // naming the sprites of a sheet (then the first sprite is returned). Null when missing.
    SpritePtr LoadSprite(const std::string& path);
    // Every sprite of a sheet, in atlas order (one sprite for a plain PNG).
    std::vector<SpritePtr> LoadSprites(const std::string& path);
    // A sprite of a sheet by exact name; null when absent.
    SpritePtr LoadSubSprite(const std::string& sheetPath, const std::string& name);
    std::shared_ptr<Texture> LoadTexture(const std::string& path);
    // The image at `path` decoded afresh, past the cache (for a texture whose pixels were dropped);
    // null when missing or not an image.
    std::shared_ptr<Texture> DecodeTextureAgain(const std::string& path) const;

    // Material JSON: {"shader": "Grayscale", "color": [...], "floats": {"_FillPhase": 0}}.
    MaterialPtr LoadMaterial(const std::string& path);

    // An audio clip (.ogg or .wav) decoded at the current mixer's rate (48 kHz without one). Null,
    // with a log line naming it, when missing or undecodable.
    AudioClipPtr LoadClip(const std::string& path);

    // Forgets a cached template; the next LoadTemplate reads it again. Instances already made keep
    // what they use. The template's address must not be used afterwards.
    void ReleaseTemplate(const std::string& path);
    // Drops every cached clip, sheet, texture and material held by nothing but the cache.
    void Trim();
    // Trims once more at the end of this frame, after the objects destroyed in it are gone.
    void TrimAfterFrame() { trimRequested_ = true; }
    void TrimIfRequested() {
        if (trimRequested_.exchange(false)) Trim();
    }
    // Bytes of decoded samples and pixels the cache holds (shared ones counted once).
    size_t CachedBytes();

    void ClearCache();

  private:
    Resources();
    std::vector<SpritePtr> LoadSheetLocked(const std::string& path);
    const GameObject* BuildTemplateLocked(const std::string& path, const std::string& text,
                                          const std::string& file);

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
    std::map<std::string, std::shared_future<std::shared_ptr<Texture>>> imagePrefetches_;
    std::vector<std::string> building_;
    std::atomic<bool> trimRequested_{false};  // templates being built, to catch a template nesting itself
};

}  // namespace engine
