#include "SheetRenderer.h"

#include <cmath>
#include <stdexcept>

#include "LoopShaping.h"
#include "PcmWav.h"

namespace assetgen {
namespace {

// Long enough for the slowest release of the soundfont's instruments to die away.
constexpr double kRingOutSeconds = 3.0;
constexpr double kOneShotFadeSeconds = 0.02;

std::vector<LayerNotes> ScoreClip(const BeatSheet& sheet, const BeatSpec& beat, size_t clip) {
    std::vector<LayerNotes> layers;
    for (const BeatLayer& layer : beat.layers)
        layers.push_back({layer.program, layer.bank, layer.drums,
                          ScorePattern(sheet, layer, layer.clips[clip], beat.cycleLoop, StepFrames(sheet))});
    return layers;
}

int64_t OneShotFrames(const BeatSheet& sheet, const std::vector<LayerNotes>& layers) {
    int64_t end = 0;
    for (const LayerNotes& l : layers)
        for (const NoteEvent& n : l.notes) end = std::max(end, n.end);
    return end + static_cast<int64_t>(std::llround(sheet.ringOutSeconds * kSampleRate));
}

std::vector<float> RenderClip(const BeatSheet& sheet, const BeatSpec& beat, size_t clip, SynthRenderer& synth) {
    const std::vector<LayerNotes> layers = ScoreClip(sheet, beat, clip);
    if (sheet.oneShot) {
        std::vector<float> audio = synth.Render(layers, OneShotFrames(sheet, layers));
        FadeOutEnd(audio, static_cast<int64_t>(kOneShotFadeSeconds * kSampleRate));
        return audio;
    }
    const int64_t frames = ClipFrames(sheet, beat);
    const int64_t ring = static_cast<int64_t>(kRingOutSeconds * kSampleRate);
    return FoldIntoLoop(synth.Render(layers, frames + ring), frames);
}

}  // namespace

int64_t StepFrames(const BeatSheet& sheet) {
    return std::llround(static_cast<double>(sheet.timeLoop) * kSampleRate);
}

int64_t ClipFrames(const BeatSheet& sheet, const BeatSpec& beat) {
    return std::llround(static_cast<double>(beat.cycleLoop) * static_cast<double>(sheet.timeLoop) * kSampleRate);
}

void RenderSheet(const BeatSheet& sheet, SynthRenderer& synth, const std::filesystem::path& outRoot) {
    for (const BeatSpec& beat : sheet.beats) {
        std::vector<std::vector<float>> clips;
        std::vector<float> all;
        try {
            for (size_t c = 0; c < beat.clipCount(); ++c) {
                clips.push_back(RenderClip(sheet, beat, c, synth));
                all.insert(all.end(), clips.back().begin(), clips.back().end());
            }
        } catch (const std::exception& e) {
            throw std::runtime_error(sheet.mode + "/" + beat.id + ": " + e.what());
        }
        const double gain = BeatGain(ActiveLevelOf(all), PeakOf(all), sheet.targetLevelDb, sheet.peakCeilingDb);
        for (size_t c = 0; c < clips.size(); ++c) {
            for (float& s : clips[c]) s = static_cast<float>(s * gain);
            WriteWav16(outRoot / (ClipPath(sheet, beat, c) + ".wav"), clips[c], kSampleRate);
        }
    }
}

}  // namespace assetgen
