/*
 * Turns a resource path into a file on disk by trying extensions in the caller's order, then reads
 * that file whole.
 */
#include "engine/resources/ContentSource.h"

#include <fstream>
#include <sstream>

#include "engine/core/ContentError.h"
#include "engine/resources/Resources.h"

namespace engine {

std::optional<ContentSource> FindContent(const std::string& path,
                                         std::initializer_list<const char*> extensions) {
    for (const char* ext : extensions) {
        if (auto file = Resources::Instance().Resolve(path, {ext})) return ContentSource{path + ext, *file};
    }
    return std::nullopt;
}

std::string ReadContent(const ContentSource& source) {
    // Binary mode keeps the bytes as stored, with no line-ending conversion on Windows.
    std::ifstream in(source.file, std::ios::binary);
    if (!in) throw ContentError::InFile(source.name, "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace engine
