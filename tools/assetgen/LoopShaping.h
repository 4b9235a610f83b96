// Shaping rendered audio into clips. Loops keep the ring-out of their last notes by folding it
// back onto their start: when the clip repeats, what rings past its end is exactly what the next
// pass would have heard, so the wrap is seamless and the loop is exactly its cycle long. One-shot
// sounds are cut after their ring-out with a short fade instead.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// Interleaved stereo `rendered` (any length) folded onto `loopFrames` frames. The render may start
// `leadFrames` before the loop does (notes moved earlier by their attack): those frames belong to the
// end of the previous pass.
std::vector<float> FoldIntoLoop(const std::vector<float>& rendered, int64_t loopFrames,
                                int64_t leadFrames = 0);

// Everything under the lowest note anyone hears (a 12 Hz high-pass) and any DC taken out of a loop.
// The filter runs round the loop until it has settled, so what it leaves still wraps seamlessly.
void RemoveSubsonicLoop(std::vector<float>& stereo);
// The same for a sound played once, from silence.
void RemoveSubsonicOnce(std::vector<float>& stereo);

// The last `fadeFrames` of interleaved stereo faded to silence with a half cosine.
void FadeOutEnd(std::vector<float>& stereo, int64_t fadeFrames);

double RmsOf(const std::vector<float>& samples);
// Loudness while the beat sounds: the RMS of the 20 ms windows within 20 dB of the loudest one, so
// a sparse snare and a held pad are judged by how loud they are when heard, not by their silences.
double ActiveLevelOf(const std::vector<float>& stereo);
double PeakOf(const std::vector<float>& samples);

// One gain for a whole beat: reaches the target loudness unless that would lift the peak over the
// ceiling (percussive beats then sit a little lower, keeping headroom for a full stage).
double BeatGain(double level, double peak, double targetLevelDb, double peakCeilingDb);

double DbToLinear(double db);

}  // namespace assetgen
