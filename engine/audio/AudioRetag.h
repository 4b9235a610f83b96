// Gives an exported recording new tags (a song renamed by the player) without touching its sound:
// an Ogg Vorbis file gets a new comment header with its audio pages copied as they are (only their
// page numbers and checksums follow the new header), a WAV file a new LIST/INFO chunk before the
// same samples. Both are written beside the file and renamed into place, like the exports. Files
// are expected in the layout the exports write (headers on pages of their own; 16-bit PCM WAV).
#pragma once

#include <string>

#include "engine/audio/AudioTags.h"

namespace engine {

// False, with the reason in `error`, when the file cannot be read, is not laid out as expected or
// cannot be written; the file is unchanged then.
bool RetagOggVorbis(const std::string& path, const AudioTags& tags, std::string* error);
bool RetagWav(const std::string& path, const AudioTags& tags, std::string* error);

}  // namespace engine
