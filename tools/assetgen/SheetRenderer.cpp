#include "SheetRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "LoopShaping.h"
#include "NoteAttack.h"
#include "PcmWav.h"
#include "SoundFigures.h"
#include "StageLevels.h"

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

// Each pitched layer starts its notes early by its instrument's attack, so they are heard on the
// grid; the render then begins that much before the loop, and the fold puts it at the loop's end.
int64_t CompensateAttacks(std::vector<LayerNotes>& layers, AttackMeter& meter, int velocityOf(const LayerNotes&)) {
    std::vector<int64_t> leads;
    for (const LayerNotes& l : layers) {
        int64_t lead = 0;
        if (!l.drums && !l.notes.empty()) {
            std::vector<int> keys;
            for (const NoteEvent& n : l.notes) keys.push_back(n.key);
            std::nth_element(keys.begin(), keys.begin() + static_cast<long>(keys.size() / 2), keys.end());
            lead = meter.LeadFrames(l.program, l.bank, keys[keys.size() / 2], velocityOf(l));
        }
        leads.push_back(lead);
    }
    const int64_t pre = leads.empty() ? 0 : *std::max_element(leads.begin(), leads.end());
    for (size_t i = 0; i < layers.size(); ++i)
        for (NoteEvent& n : layers[i].notes) {
            n.start += pre - leads[i];
            n.end += pre - leads[i];
        }
    return pre;
}

int TypicalVelocity(const LayerNotes& l) {
    std::vector<int> v;
    for (const NoteEvent& n : l.notes) v.push_back(n.velocity);
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

std::vector<float> RenderClip(const BeatSheet& sheet, const BeatSpec& beat, size_t clip, SynthRenderer& synth,
                              AttackMeter& meter) {
    std::vector<LayerNotes> layers = ScoreClip(sheet, beat, clip);
    if (sheet.oneShot) {
        std::vector<float> audio = synth.Render(layers, OneShotFrames(sheet, layers));
        RemoveSubsonicOnce(audio);
        FadeOutEnd(audio, static_cast<int64_t>(kOneShotFadeSeconds * kSampleRate));
        return audio;
    }
    const int64_t frames = ClipFrames(sheet, beat);
    const int64_t ring = static_cast<int64_t>(kRingOutSeconds * kSampleRate);
    const int64_t pre = CompensateAttacks(layers, meter, TypicalVelocity);
    std::vector<float> loop = FoldIntoLoop(synth.Render(layers, pre + frames + ring), frames, pre);
    RemoveSubsonicLoop(loop);
    return loop;
}

}  // namespace

int64_t StepFrames(const BeatSheet& sheet) {
    return std::llround(static_cast<double>(sheet.timeLoop) * kSampleRate);
}

int64_t ClipFrames(const BeatSheet& sheet, const BeatSpec& beat) {
    return std::llround(static_cast<double>(beat.cycleLoop) * static_cast<double>(sheet.timeLoop) * kSampleRate);
}

void RenderSheet(const BeatSheet& sheet, SynthRenderer& synth, const std::filesystem::path& outRoot) {
    AttackMeter meter(synth);
    SheetClips clips;
    for (const BeatSpec& beat : sheet.beats) {
        clips.emplace_back();
        try {
            for (size_t c = 0; c < beat.clipCount(); ++c) clips.back().push_back(RenderClip(sheet, beat, c, synth, meter));
        } catch (const std::exception& e) {
            throw std::runtime_error(sheet.mode + "/" + beat.id + ": " + e.what());
        }
    }
    if (sheet.stageMix) {
        const double theme = LevelForStage(sheet, clips);
        if (theme < 1) std::printf("%s: turned down %.1f dB for the headroom of eight beats\n", sheet.mode.c_str(),
                                   LinearToDb(theme));
    } else {
        for (auto& beat : clips) {
            std::vector<float> all;
            for (const auto& c : beat) all.insert(all.end(), c.begin(), c.end());
            const double gain = BeatGain(ActiveLevelOf(all), PeakOf(all), sheet.targetLevelDb, sheet.peakCeilingDb);
            for (auto& c : beat)
                for (float& s : c) s = static_cast<float>(s * gain);
        }
    }
    for (size_t b = 0; b < sheet.beats.size(); ++b)
        for (size_t c = 0; c < clips[b].size(); ++c)
            WriteWav16(outRoot / (ClipPath(sheet, sheet.beats[b], c) + ".wav"), clips[b][c], kSampleRate);
}

}  // namespace assetgen
