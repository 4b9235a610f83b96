// SongRecorder: records a take of the singers (the mixer's "Beats" bus: never the interface or ad
// sounds) as a whole number of loops. Arm() waits for the next boundary of the longest cycle (or
// the clock starting); RequestStop() ends the take at the boundary after it, so it loops seamlessly.
//
// The bus is tapped from the moment of arming, and every sample carries its place on the audio
// timeline: the take is cut between the boundaries' own samples (where their beats start), with the
// spans when game time stood still (the settings popup pauses the singers and the clock) taken
// out, so a pause leaves no hole. A take stops by itself at the last boundary before kMaxSeconds.
//
// Drive it with OnLongestCycleBoundary() from the stage and Tick() once per frame after the
// frame's audio is stamped; a finished take goes to the onTake callback. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/BeatMode.h"
#include "game/song/SongTake.h"

namespace engine {
class AudioEngine;
}

namespace game {

class SongRecorder {
  public:
    enum class State { Idle, Armed, Recording };
    static constexpr double kMaxSeconds = 300;
    static constexpr const char* kBusName = "Beats";

    explicit SongRecorder(engine::AudioEngine* audio);
    ~SongRecorder();
    SongRecorder(const SongRecorder&) = delete;
    SongRecorder& operator=(const SongRecorder&) = delete;

    State state() const { return state_; }
    // Seconds recorded so far (0 unless recording), pauses left out.
    double seconds() const;
    bool stopRequested() const { return stopRequested_; }

    // Idle -> Armed. False when the bus cannot be tapped.
    bool Arm();
    // Armed -> Idle at once; Recording -> ends at the next boundary.
    void RequestStop();
    // Ends a take now at its last boundary (restart), or drops it when it has no whole loop yet.
    void EndAtLastBoundary();
    void Cancel();

    // A boundary of the longest cycle, called from inside its firing (its sample is the grid's).
    void OnLongestCycleBoundary();
    // Once per frame: follows pauses, the length limit and finishing.
    void Tick(bool gameTimeStopped);

    // What the take is made of, read when it starts.
    std::function<std::string()> mixCodeSource;
    std::function<BeatMode()> themeSource;
    std::function<void(SongTake)> onTake;

  private:
    class Sink;
    struct Gap {
        int64_t from, to;
    };

    void Finish(int64_t endSample);
    void Deliver();
    int64_t NowSample() const;
    int64_t RecordedFrames(int64_t until) const;

    engine::AudioEngine* audio_;
    std::shared_ptr<std::vector<int16_t>> buffer_;
    std::shared_ptr<int64_t> bufferFirst_;  // timeline sample of buffer_[0]; -1 before any
    State state_ = State::Idle;
    bool stopRequested_ = false;
    int64_t start_ = -1;
    int64_t lastBoundary_ = -1;
    int loops_ = 0;
    std::optional<int64_t> end_;
    std::optional<int64_t> gapStart_;
    std::vector<Gap> gaps_;
    std::string mixCode_;
    BeatMode theme_ = BeatMode::Gym;
};

}  // namespace game
