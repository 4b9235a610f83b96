// A packaged CSV table read as the content tests see it: through the resource roots, with a missing
// table an error rather than an empty list.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "game/data/CSVSerializer.h"

namespace game::content {

template <class T>
std::vector<T> ReadTable(const std::string& resource) {
    const std::optional<std::string> text = engine::Resources::Instance().LoadText(resource);
    if (!text) throw std::runtime_error("no packaged table " + resource);
    return CSVSerializer::Deserialize<T>(*text, resource);
}

}  // namespace game::content
