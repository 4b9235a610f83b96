// What travels between the threads. Commands go main -> audio, each stamped with the timeline
// sample where it takes effect; events come back audio -> main. Both are plain data so the queues
// can copy them without allocating.
#pragma once

#include <cstdint>

namespace engine {

enum class AudioCommandType : uint8_t {
    Play,     // slot, generation, clip, clipFrames, position (clip frame), value (volume), group, flag (loop)
    Stop,     // slot, generation
    Pause,    // slot, generation
    UnPause,  // slot, generation
    Seek,     // slot, generation, position
    SetVolume,       // slot, generation, value
    SetLoop,         // slot, generation, flag
    SetGroup,        // slot, generation, group
    SetGroupGain,    // group, value (linear)
    SetGlobalPause,  // flag
    StartRecord,
    StopRecord,  // generation: a sequence number, echoed by RecordStopped
    SkipTo,      // the device stalled: jump the timeline to `target` as if it had been rendered
    StartTap,    // group, generation: copy that group's bus into the tap queue from `target` on
    StopTap,
};

struct AudioCommand {
    AudioCommandType type = AudioCommandType::Stop;
    bool flag = false;
    int16_t group = 0;
    uint32_t slot = 0;
    uint32_t generation = 0;
    int64_t target = 0;
    int64_t position = 0;
    float value = 0.0f;
    const int16_t* clip = nullptr;  // interleaved stereo PCM
    int64_t clipFrames = 0;
};

enum class AudioEventType : uint8_t {
    VoiceReleased,  // the audio thread let go of slot/generation: its clip may be freed
    RecordStopped,  // every recorded sample is in the record ring; generation as in StopRecord
};

struct AudioEvent {
    AudioEventType type = AudioEventType::VoiceReleased;
    uint32_t slot = 0;
    uint32_t generation = 0;
    int64_t sample = 0;  // the start of the block in which it happened
};

}  // namespace engine
