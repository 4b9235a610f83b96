// Loudness as a listener hears it: K-weighted and gated (ITU-R BS.1770-4) at 48 kHz. Beats are
// loops, so the filters run over the loop once to settle and the second pass is measured: the
// result is what a player hears once the beat has been playing for a moment.
#pragma once

#include <vector>

namespace assetgen {

// Integrated loudness of interleaved stereo in LUFS: 400 ms blocks with 75 % overlap, the absolute
// gate at -70 LUFS and the relative gate 10 LU under the mean. -120 for silence.
double LoopLoudness(const std::vector<float>& stereo);

// The loss of loudness (LU, positive when quieter) when the two channels are summed to mono, as a
// phone speaker plays them.
double MonoLoss(const std::vector<float>& stereo);

}  // namespace assetgen
