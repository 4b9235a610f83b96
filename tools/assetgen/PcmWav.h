// 16-bit stereo PCM WAV files at 48 kHz: what the generator writes and the review reads back.
// Written beside the final name and moved into place, so an interrupted build leaves no half file;
// the bytes depend only on the samples.
#pragma once

#include <filesystem>
#include <vector>

namespace assetgen {

// Samples are clamped to [-1, 1] and rounded to the nearest step. Throws std::runtime_error.
void WriteWav16(const std::filesystem::path& file, const std::vector<float>& stereo, int sampleRate);

// Interleaved stereo floats of a file written by WriteWav16. Throws std::runtime_error.
std::vector<float> ReadWav16(const std::filesystem::path& file);

}  // namespace assetgen
