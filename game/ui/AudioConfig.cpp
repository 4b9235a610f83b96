/*
 * Keeps the sound table in a function-local static, so the reference handed out stays valid for
 * callers that hold on to it.
 */
#include "game/ui/AudioConfig.h"

namespace game {

const std::map<SoundID, std::string>& AudioConfig::dictAudioPaths() {
    static const std::map<SoundID, std::string> table = {
        {SoundID::ClickButton, "Sound/button_click"},
        {SoundID::BackgroundMusicHome, "Music/bgmusic"},
        {SoundID::ClickNodeSuccess, "Sound/clickNodeSuccess"},
        {SoundID::ClickNodeFail, "Sound/clickNodeFail"},
    };
    return table;
}

}  // namespace game
