// Measures of rendered clips used by the content tests: loop seam, level, and the worst case of
// a full stage of beats summed.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace game::content {

// The jump across the wrap (last frame to first) and the clip's typical frame-to-frame change
// (the 99th percentile of the absolute change), the larger of the two channels each.
struct SeamMeasure {
    double seamJump = 0;
    double typicalStep = 0;
};
SeamMeasure MeasureSeam(const engine::AudioClip& clip);

double Peak(const std::vector<float>& samples);
double Rms(const std::vector<float>& samples);
double ToDb(double linear);
// Loudness while sounding: the RMS of the 20 ms windows within 20 dB of the loudest window.
double ActiveLevel(const std::vector<float>& stereo);

// One beat as the stage hears it: its clips, each `cycleFrames` long, repeating.
struct StageBeat {
    std::vector<engine::AudioClipPtr> clips;
    int64_t cycleFrames = 0;
};

// An upper bound on the peak of any `count` of the beats playing together over `frames` frames
// from a common start, whatever clip of its sequence each beat is in: per sample, the sum of the
// `count` largest positive (and negative) values any clip of each beat can have there.
double WorstPeakOfAny(const std::vector<StageBeat>& beats, size_t count, int64_t frames);

// The beats summed from a common start, each playing its clips in sequence order.
std::vector<float> MixFromStart(const std::vector<StageBeat>& beats, int64_t frames);

}  // namespace game::content
