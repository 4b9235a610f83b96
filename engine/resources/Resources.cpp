/*
 * Finds, loads and caches the packaged resources. A path goes through Resolve to a file, then
 * through a parser or decoder, and the result is kept in one map per kind under the path as asked
 * for. Cache access is guarded by mutex_, which is recursive because building a template calls
 * back into LoadTemplate and loading a sheet calls LoadTexture. The prefetch methods leave futures
 * that LoadTemplate and LoadTexture consume; their workers never take the lock, so a loader may
 * wait for them while holding it.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/FieldCodec.h"
#include "engine/resources/ImageDecoder.h"
#include "engine/resources/PackageRoots.h"
#include "engine/resources/TemplateLoader.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// One read into a buffer of the file's size.
std::optional<std::string> ReadFile(const fs::path& p) {
    // Opened at the end, so that tellg gives the size.
    std::ifstream in(p, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    // An empty file skips the read and gives an empty string; a read that falls short gives
    // nullopt, never partial bytes.
    if (size > 0 && !in.read(bytes.data(), size)) return std::nullopt;
    return bytes;
}

// Erases the entries of `cache` that `unused` says nothing else holds; true when any went.
template <class Map, class Pred>
bool EraseUnused(Map& cache, Pred unused) {
    bool any = false;
    for (auto it = cache.begin(); it != cache.end();) {
        if (unused(it->second)) {
            it = cache.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
    return any;
}

// Paths are relative to the roots; ".." or absolute paths would reach outside the package.
bool IsSafeRelative(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    fs::path p(path);
    // Compares whole path parts: "a/../b" is refused although it stays inside, while "a..b" is
    // allowed.
    return std::none_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
}

}  // namespace

Resources& Resources::Instance() {
    static Resources instance;
    return instance;
}

// The default roots are looked up once, when the instance is first used; later changes to the
// environment have no effect.
Resources::Resources() : roots_(PackageRoots::Find(PackageRoots::Sources::FromEnvironment())) {}

// Everything cached may have come from the old roots, so all of it goes. Template pointers handed
// out earlier are invalid afterwards, while textures and sprites that callers share live on.
void Resources::SetRoots(std::vector<fs::path> roots) {
    std::lock_guard lock(mutex_);
    roots_ = std::move(roots);
    templates_.clear();
    sheets_.clear();
    textures_.clear();
    materials_.clear();
    clips_.clear();
    // Dropping the last future of a std::async task waits for that task, so this can block until
    // the reads in flight end.
    prefetches_.clear();
    imagePrefetches_.clear();
}

std::optional<fs::path> Resources::Resolve(const std::string& path,
                                           std::initializer_list<const char*> extensions) const {
    if (!IsSafeRelative(path)) return std::nullopt;
    // Roots outrank extensions: with {".png", ".jpg"}, a .jpg in the first root wins over a .png
    // in the second.
    for (const auto& root : roots_) {
        for (const char* ext : extensions) {
            fs::path candidate = root / (path + ext);
            std::error_code ec;
            if (fs::is_regular_file(candidate, ec)) return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    // The closing "" accepts a path that already carries its extension, but only after the others
    // have been tried in that root.
    auto file = Resolve(path, {".txt", ".csv", ".json", ".tmj", ".tsj", ".md", ""});
    return file ? ReadFile(*file) : std::nullopt;
}

std::optional<std::string> Resources::LoadBytes(const std::string& pathWithExtension) {
    auto file = Resolve(pathWithExtension, {""});
    return file ? ReadFile(*file) : std::nullopt;
}

const GameObject* Resources::LoadTemplate(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (auto it = templates_.find(path); it != templates_.end()) return it->second.get();
    std::string text, file;
    if (auto pre = prefetches_.find(path); pre != prefetches_.end()) {
        // Waits for the read if it is still running. The entry is used once: after a failed
        // prefetch this call returns null, and the next one looks for the file afresh.
        auto ready = pre->second.get();
        prefetches_.erase(pre);
        if (!ready) return nullptr;
        text = std::move(ready->text);
        file = std::move(ready->file);
    } else {
        auto resolved = Resolve(path, {".json"});
        if (!resolved) return nullptr;
        auto content = ReadFile(*resolved);
        if (!content) return nullptr;
        text = std::move(*content);
        file = resolved->string();
    }
    return BuildTemplateLocked(path, text, file);
}

const GameObject* Resources::BuildTemplateLocked(const std::string& path, const std::string& text,
                                                 const std::string& file) {
    // A template enters templates_ only when finished. If building A asks for B and B asks for A,
    // the second A is not cached, arrives here while building_ is [A, B], and throws instead of
    // recursing without end.
    if (std::find(building_.begin(), building_.end(), path) != building_.end())
        throw ContentError::InFile(file, "template '" + path + "' contains itself");
    building_.push_back(path);
    // Pops on a throw as well; a path left behind would make the next attempt at a malformed
    // template look like self-nesting.
    struct Pop {
        std::vector<std::string>& v;
        ~Pop() { v.pop_back(); }
    } pop{building_};
    json root = ParseJsonText(text, file);
    auto tree = BuildTemplate(root, file, [this](const std::string& nested) { return LoadTemplate(nested); });
    const GameObject* raw = tree.get();
    // Stored last, so a build that throws leaves no partial template in the cache. The move leaves
    // the object where it is, so `raw` stays valid until the entry is erased or replaced.
    templates_[path] = std::move(tree);
    return raw;
}

void Resources::PrefetchTemplate(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (templates_.count(path) || prefetches_.count(path)) return;
    // Resolved on the calling thread, under the lock, because it reads roots_. The task captures
    // just the resulting path and only reads the file; parsing and building are left to
    // LoadTemplate.
    auto resolved = Resolve(path, {".json"});
    prefetches_[path] = std::async(std::launch::async, [resolved]() -> std::optional<Prefetch> {
                            if (!resolved) return std::nullopt;
                            auto text = ReadFile(*resolved);
                            if (!text) return std::nullopt;
                            return Prefetch{resolved->string(), std::move(*text)};
                        }).share();
}

bool Resources::IsTemplateReady(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (templates_.count(path)) return true;
    auto it = prefetches_.find(path);
    if (it == prefetches_.end()) return true;  // nothing in flight: a synchronous load will do
    // A zero wait only polls. Ready means that the read has ended, even if it found nothing.
    return it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void Resources::WaitForTemplate(const std::string& path) {
    std::shared_future<std::optional<Prefetch>> pending;
    {
        std::lock_guard lock(mutex_);
        auto it = prefetches_.find(path);
        if (it == prefetches_.end()) return;
        // Copying the shared future lets the wait run outside the lock, so other threads can go on
        // loading, and keeps it valid if LoadTemplate erases the entry meanwhile.
        pending = it->second;
    }
    pending.wait();
}

std::shared_ptr<Texture> Resources::LoadTexture(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    std::shared_ptr<Texture> tex;
    if (auto pre = imagePrefetches_.find(path); pre != imagePrefetches_.end()) {
        tex = pre->second.get();  // the worker does not take the lock: waiting here cannot block it
        imagePrefetches_.erase(pre);
    }
    // A prefetch that gave null falls through to the ordinary load, which logs the reason.
    auto file = tex ? std::nullopt : Resolve(path, {".png", ".jpg"});
    if (file) {
        if (auto bytes = ReadFile(*file)) {
            std::string error;
            tex = DecodeImage(*bytes, path, &error);
            if (!tex) log::Warning("RESOURCES: '" + file->string() + "' is not an image: " + error);
        }
    }
    if (tex) tex->reloadable = true;
    // Null is cached too, so a missing image is searched for once, until Trim, ClearCache or
    // SetRoots drops the entry.
    textures_[path] = tex;
    return tex;
}

// Takes no lock and leaves textures_ as it is; the caller gets a separate texture and decides what
// to do with its pixels.
std::shared_ptr<Texture> Resources::DecodeTextureAgain(const std::string& path) const {
    auto file = Resolve(path, {".png", ".jpg"});
    if (!file) return nullptr;
    auto bytes = ReadFile(*file);
    return bytes ? DecodeImage(*bytes, path) : nullptr;
}

// The caller must hold mutex_. A missing texture gives an empty sheet, which is cached like any
// other.
std::vector<SpritePtr> Resources::LoadSheetLocked(const std::string& path) {
    if (auto it = sheets_.find(path); it != sheets_.end()) return it->second;
    std::vector<SpritePtr> sprites;
    auto tex = LoadTexture(path);
    if (tex) {
        float ppu = 100;
        Vec2 pivot{0.5f, 0.5f};
        // Stays null without a metadata file; contains() is false on null, so the image then takes
        // the single-sprite branch below.
        json meta;
        std::string metaFile;
        if (auto metaPath = Resolve(path, {".sprite.json"})) {
            metaFile = metaPath->string();
            meta = ParseJsonText(ReadFile(*metaPath).value_or("{}"), metaFile);
            ppu = meta.value("pixelsPerUnit", 100.0f);
            if (meta.contains("pivot")) pivot = FieldCodec<Vec2>::Decode(meta["pivot"]);
        }
        std::string stem = fs::path(path).filename().string();
        if (meta.contains("sprites")) {
            const json& list = meta["sprites"];
            for (size_t i = 0; i < list.size(); ++i) {
                const json& s = list[i];
                try {
                    auto sp = std::make_shared<Sprite>();
                    sp->texture = tex;
                    sp->name = s.at("name").get<std::string>();
                    auto r = s.at("rect");
                    sp->rect = {r.at(0).get<float>(), r.at(1).get<float>(), r.at(2).get<float>(),
                                r.at(3).get<float>()};
                    // A sprite's own pivot wins over the sheet's, which in turn wins over the
                    // centre.
                    sp->pivot = s.contains("pivot") ? FieldCodec<Vec2>::Decode(s["pivot"]) : pivot;
                    sp->pixelsPerUnit = ppu;
                    sprites.push_back(sp);
                } catch (const std::exception& e) {
                    // Adds the place to whatever went wrong: a third sprite without "rect" is
                    // reported at /sprites/2. The throw comes before the sheet is cached, so the
                    // next load tries again.
                    throw ContentError::AtPath(metaFile, "/sprites/" + std::to_string(i), e.what());
                }
            }
        } else {
            // Without a sprite list the whole image is one sprite, named after the last part of
            // the path: "UI/Icons/star" gives "star".
            auto sp = std::make_shared<Sprite>();
            sp->texture = tex;
            sp->name = stem;
            sp->rect = {0, 0, static_cast<float>(tex->width), static_cast<float>(tex->height)};
            sp->pivot = pivot;
            sp->pixelsPerUnit = ppu;
            sprites.push_back(sp);
        }
    }
    sheets_[path] = sprites;
    return sprites;
}

SpritePtr Resources::LoadSprite(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto sheet = LoadSheetLocked(path);
    return sheet.empty() ? nullptr : sheet.front();
}

std::vector<SpritePtr> Resources::LoadSprites(const std::string& path) {
    std::lock_guard lock(mutex_);
    return LoadSheetLocked(path);
}

SpritePtr Resources::LoadSubSprite(const std::string& sheetPath, const std::string& name) {
    std::lock_guard lock(mutex_);
    // The loop runs over a copy of the cached list, which lives until the loop ends. Where names
    // repeat, the first sprite wins.
    for (auto& s : LoadSheetLocked(sheetPath))
        if (s->name == name) return s;
    return nullptr;
}

MaterialPtr Resources::LoadMaterial(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (auto it = materials_.find(path); it != materials_.end()) return it->second;
    MaterialPtr mat;
    if (auto file = Resolve(path, {".mat.json", ".json"})) {
        json j = ParseJsonText(ReadFile(*file).value_or(""), file->string());
        mat = std::make_shared<Material>();
        mat->name = path;
        // Each key is optional, and a missing "color" or "floats" keeps what Material starts with.
        // A value of the wrong type is reported against the file and leaves nothing cached.
        try {
            mat->shader = j.value("shader", std::string("Default"));
            if (j.contains("color")) mat->color = FieldCodec<Color>::Decode(j["color"]);
            if (j.contains("floats"))
                for (auto& [k, v] : j["floats"].items()) mat->floats[k] = v.get<float>();
        } catch (const std::exception& e) {
            throw ContentError::InFile(file->string(), e.what());
        }
    }
    materials_[path] = mat;
    return mat;
}

AudioClipPtr Resources::LoadClip(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    AudioClipPtr clip;
    auto file = Resolve(path, {".ogg", ".wav"});
    if (!file) {
        log::Warning("RESOURCES: no audio clip '" + path + "'");
    } else {
        // The cache key is the path alone, so a clip keeps the rate it was first decoded at until
        // its entry is dropped.
        const int rate =
            AudioEngine::Current() ? AudioEngine::Current()->sampleRate() : AudioSettings{}.sampleRate;
        try {
            clip = AudioClip::LoadFile(file->string(), rate, path);
        } catch (const std::exception& e) {
            // A clip that fails to decode is logged and cached as null rather than thrown, so a
            // bad sound does not stop its caller and is not decoded again on each request.
            log::Error(e.what());
        }
    }
    clips_[path] = clip;
    return clip;
}

void Resources::ReleaseTemplate(const std::string& path) {
    std::lock_guard lock(mutex_);
    templates_.erase(path);
    // Any prefetched text goes as well, so that the next load reads the file as it is then. If
    // that read is still running, this may wait for it.
    prefetches_.erase(path);
}

void Resources::Trim() {
    std::lock_guard lock(mutex_);
    // A count of 1 is the cache's own reference. Null entries count as unused too, so resources
    // that were missing are looked for again after a Trim.
    auto alone = [](const auto& ptr) { return !ptr || ptr.use_count() == 1; };
    EraseUnused(clips_, alone);
    EraseUnused(materials_, alone);
    // A sheet goes as a whole or not at all: one sprite in use keeps all its siblings cached.
    EraseUnused(sheets_, [&](const std::vector<SpritePtr>& sheet) {
        return std::all_of(sheet.begin(), sheet.end(), alone);
    });
    // A sheet's sprites held the texture; it is alone only now.
    EraseUnused(textures_, alone);
}

// Covers the clips_ and textures_ maps only; images still waiting in imagePrefetches_ are not
// counted.
size_t Resources::CachedBytes() {
    std::lock_guard lock(mutex_);
    size_t bytes = 0;
    for (const auto& [path, clip] : clips_)
        if (clip) bytes += clip->bytes();
    for (const auto& [path, tex] : textures_)
        if (tex) bytes += tex->rgba.size();
    return bytes;
}

namespace {

// The "sprite" values anywhere in a template's tree.
void CollectSpritePaths(const json& node, std::vector<std::string>& out) {
    // Any "sprite" key counts, at any depth, if its value is a string; other values are searched
    // further. {"sprite": "a", "children": [{"sprite": "b"}]} gives both "a" and "b". Repeats are
    // kept.
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            if (key == "sprite" && value.is_string())
                out.push_back(value.get<std::string>());
            else
                CollectSpritePaths(value, out);
        }
    } else if (node.is_array()) {
        for (const json& item : node) CollectSpritePaths(item, out);
    }
}

}  // namespace

void Resources::PrefetchTemplateImages(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (templates_.count(path)) return;  // built already, and its images with it
    const auto file = Resolve(path, {".json"});
    const auto text = file ? ReadFile(*file) : std::nullopt;
    if (!text) return;
    if (!prefetches_.count(path)) {  // LoadTemplate takes this text instead of reading the file again
        // A promise fulfilled at once puts this text into the same map as the asynchronous reads,
        // so LoadTemplate need not tell them apart.
        std::promise<std::optional<Prefetch>> read;
        read.set_value(Prefetch{file->string(), *text});
        prefetches_[path] = read.get_future().share();
    }
    std::vector<std::string> sprites;
    try {
        CollectSpritePaths(ParseJsonText(*text, file->string()), sprites);
    } catch (const ContentError&) {
        return;  // building the template will report it
    }
    // The bytes are read and the pixels allocated here, on the calling thread: only the decoding
    // runs on the worker, so the images do not end up in a heap of the worker's own that the
    // process never gives back.
    struct Job {
        std::string bytes;
        std::shared_ptr<Texture> texture;
    };
    std::vector<Job> jobs;
    for (const std::string& sprite : sprites) {
        // Null textures are cached as well, so an image already known to be missing is not tried
        // again here.
        if (textures_.count(sprite) || imagePrefetches_.count(sprite)) continue;
        const auto image = Resolve(sprite, {".png", ".jpg"});
        auto bytes = image ? ReadFile(*image) : std::nullopt;
        int width = 0, height = 0;
        if (!bytes || !ImageSize(*bytes, width, height)) continue;  // LoadTexture will say why
        auto texture = std::make_shared<Texture>();
        texture->width = width;
        texture->height = height;
        texture->name = sprite;
        // DecodeImageInto refuses a buffer of any other size: four bytes per pixel, so 64 x 64
        // takes 16384.
        texture->rgba.resize(static_cast<size_t>(width) * height * 4);
        jobs.push_back({std::move(*bytes), std::move(texture)});
    }
    if (jobs.empty()) return;
    // One worker for the template, its images one after another; each has its own result.
    auto promises = std::make_shared<std::vector<std::promise<std::shared_ptr<Texture>>>>(jobs.size());
    // Done before the jobs are moved away and before the worker starts: the names are still
    // readable here, and a later LoadTexture finds a future to wait on.
    for (size_t i = 0; i < jobs.size(); ++i)
        imagePrefetches_[jobs[i].texture->name] = (*promises)[i].get_future().share();
    auto shared = std::make_shared<std::vector<Job>>(std::move(jobs));
    try {
        // The thread is detached, so it captures shared ownership of its jobs and promises and not
        // `this`; it touches no member and needs no lock.
        std::thread([shared, promises] {
            for (size_t i = 0; i < shared->size(); ++i) {
                Job& job = (*shared)[i];
                (*promises)[i].set_value(DecodeImageInto(job.bytes, *job.texture) ? job.texture : nullptr);
                job.texture.reset();
                // Swapping with a temporary frees the encoded bytes now, where clear() could keep
                // the capacity until the last image is done.
                std::string().swap(job.bytes);
            }
#if defined(__GLIBC__)
            malloc_trim(0);  // the decoder's scratch is freed into this thread's heap: give it back
#endif
        }).detach();
    } catch (const std::system_error&) {  // no thread to be had: they load when asked for
        // The promises would die unfulfilled, and get() on their futures would throw; with the
        // entries gone, LoadTexture decodes the images itself. No worker ran, so each job still
        // has its texture and name.
        for (const Job& job : *shared) imagePrefetches_.erase(job.texture->name);
    }
}

// Keeps the roots and both prefetch maps, so work already started is still used by later loads.
// Template pointers handed out before are invalid afterwards.
void Resources::ClearCache() {
    std::lock_guard lock(mutex_);
    clips_.clear();
    templates_.clear();
    sheets_.clear();
    textures_.clear();
    materials_.clear();
}

}  // namespace engine
