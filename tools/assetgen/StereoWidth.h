// Phones play the stage through one speaker: a beat whose channels differ much (a wide string
// ensemble, a panned keyboard) loses loudness when summed to mono. Narrowing its side signal keeps
// the loss within bounds and leaves a beat that is already narrow untouched.
#pragma once

#include <vector>

namespace assetgen {

constexpr double kMaxMonoLossDb = 1.2;

// Interleaved stereo clips of one beat, narrowed together; returns the width kept (1 = untouched).
double NarrowForMono(std::vector<std::vector<float>>& clips, double maxLossDb = kMaxMonoLossDb);

}  // namespace assetgen
