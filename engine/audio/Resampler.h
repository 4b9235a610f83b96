// Sample-rate conversion for clips, done once at load: a windowed-sinc interpolator whose cutoff
// follows the lower of the two rates, so downsampling does not alias and upsampling stays flat
// up to the old Nyquist frequency.
#pragma once

#include <vector>

namespace engine {

// `in` holds interleaved frames of `channels` channels at `inRate`; the result has
// round(frames * outRate / inRate) frames at `outRate`.
std::vector<float> Resample(const std::vector<float>& in, int channels, int inRate, int outRate);

}  // namespace engine
