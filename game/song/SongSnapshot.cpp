/*
 * Writes the recorder's state and the stage's mix code into the given JSON object, replacing
 * earlier values under those keys. The recorder is reached through the current record button, so
 * without a button it reports "idle" and 0 seconds.
 */
#include "game/song/SongSnapshot.h"

#include "game/song/SongLibrary.h"
#include "game/song/SongRecordButton.h"
#include "game/song/SongRecorder.h"
#include "game/song/StageMix.h"

namespace game {
namespace {

const char* StateName(SongRecorder::State state) {
    switch (state) {
        case SongRecorder::State::Armed:
            return "armed";
        case SongRecorder::State::Recording:
            return "recording";
        case SongRecorder::State::Idle:
            break;
    }
    return "idle";
}

}  // namespace

void AddSongSnapshot(nlohmann::json& snapshot) {
    const SongRecordButton* button = SongRecordButton::Current();
    const SongRecorder* recorder = button ? button->recorder() : nullptr;
    snapshot["recorder"] = {{"state", recorder ? StateName(recorder->state()) : "idle"},
                            {"seconds", recorder ? recorder->seconds() : 0.0},
                            {"lastFile", SongLibrary::Shared().lastFile()}};
    const std::string code = StageMix::CurrentCode();
    // An empty code is written as JSON null, so a reader can test for null instead of an empty
    // string.
    snapshot["mixCode"] = code.empty() ? nlohmann::json() : nlohmann::json(code);
}

}  // namespace game
