// Finding and reading a content file (skeleton, animator controller, tile map) by resource path, for
// loaders that parse it and cache the result. The source carries the name errors should give
// ("Anim/singer.skel.json") and the file it resolved to, which keys the caches: two resource roots
// may hold different files under one path.
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace engine {

struct ContentSource {
    std::string name;            // resource path with the extension found
    std::filesystem::path file;  // where it is on disk
};

// The first extension that names a file, over the resource roots; nullopt when none does.
std::optional<ContentSource> FindContent(const std::string& path,
                                         std::initializer_list<const char*> extensions);
// Throws ContentError naming the source when the file cannot be read.
std::string ReadContent(const ContentSource& source);

// Parsed content shared by every component that loads the same file. Failures are not kept, so a
// fixed file loads on the next try.
template <class T>
class ParsedContentCache {
  public:
    using Parser = std::function<T(const std::string& text, const std::string& name)>;

    // Parses the file on first use; ContentError from reading or parsing passes through.
    std::shared_ptr<const T> Get(const ContentSource& source, const Parser& parse) {
        const std::string key = source.file.string();
        {
            std::lock_guard lock(mutex_);
            if (auto it = items_.find(key); it != items_.end()) return it->second;
        }
        auto data = std::make_shared<const T>(parse(ReadContent(source), source.name));
        std::lock_guard lock(mutex_);
        return items_.emplace(key, std::move(data)).first->second;
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        items_.clear();
    }

  private:
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const T>> items_;
};

}  // namespace engine
