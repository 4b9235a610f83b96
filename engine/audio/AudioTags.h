// The words an exported recording carries: shown by music players and file managers.
#pragma once

#include <string>

namespace engine {

struct AudioTags {
    std::string title;
    std::string artist;
};

}  // namespace engine
