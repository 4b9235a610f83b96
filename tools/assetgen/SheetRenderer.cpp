/*
 * Renders a sheet's beats to WAV clips in three stages: score and synthesise, set levels, write.
 * RenderSheet keeps every clip in memory until the levels are set, because a gain depends on more
 * than one clip; an exception while rendering therefore leaves no file written. RenderClip does
 * the work for one clip and takes one of two paths, a one-shot with a tail or a loop whose tail is
 * folded back onto itself. `clips` runs parallel to `sheet.beats` throughout.
 */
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
// At 48 kHz this is 960 frames.
constexpr double kOneShotFadeSeconds = 0.02;

// Takes the pattern with index `clip` from each layer, so every layer needs one for each clip of
// the beat. Pattern errors pass through to RenderSheet, which adds the beat's name.
std::vector<LayerNotes> ScoreClip(const BeatSheet& sheet, const BeatSpec& beat, size_t clip) {
    std::vector<LayerNotes> layers;
    for (const BeatLayer& layer : beat.layers)
        layers.push_back({layer.program, layer.bank, layer.drums,
                          ScorePattern(sheet, layer, layer.clips[clip], beat.cycleLoop, StepFrames(sheet))});
    return layers;
}

// The length follows the last note's end, so rests at the end of the pattern add nothing.
int64_t OneShotFrames(const BeatSheet& sheet, const std::vector<LayerNotes>& layers) {
    int64_t end = 0;
    for (const LayerNotes& l : layers)
        for (const NoteEvent& n : l.notes) end = std::max(end, n.end);
    return end + static_cast<int64_t>(std::llround(sheet.ringOutSeconds * kSampleRate));
}

// Each pitched note starts early by its instrument's attack at its key and velocity (a patch's
// zones differ), so it is heard on the grid; the render then begins that much before the loop,
// and the fold puts what came before the loop's start at its end. Bass lines stay on the grid: a
// plucked bass speaks at once, and its low attack moved across the seam would step there.
int64_t CompensateAttacks(std::vector<LayerNotes>& layers, AttackMeter& meter, double minSeconds) {
    // Two passes are needed: the shift depends on the largest lead, which is known only after all
    // notes were measured.
    std::vector<std::vector<int64_t>> leads(layers.size());
    int64_t pre = 0;
    for (size_t l = 0; l < layers.size(); ++l)
        for (const NoteEvent& n : layers[l].notes) {
            const int64_t lead = layers[l].drums ? 0
                                                 : meter.LeadFrames(layers[l].program, layers[l].bank, n.key,
                                                                    n.velocity, minSeconds);
            leads[l].push_back(lead);
            pre = std::max(pre, lead);
        }
    for (size_t l = 0; l < layers.size(); ++l)
        for (size_t i = 0; i < layers[l].notes.size(); ++i) {
            // With leads of 300 and 1000, `pre` is 1000, and a note at 0 with lead 300 starts at
            // 700, which is 300 frames before the loop's start at 1000. As `pre` is never below a
            // lead, no start becomes negative. Start and end move alike, so lengths stay.
            layers[l].notes[i].start += pre - leads[l][i];
            layers[l].notes[i].end += pre - leads[l][i];
        }
    return pre;
}

std::vector<float> RenderClip(const BeatSheet& sheet, const BeatSpec& beat, size_t clip, SynthRenderer& synth,
                              AttackMeter& meter) {
    std::vector<LayerNotes> layers = ScoreClip(sheet, beat, clip);
    if (sheet.oneShot) {
        std::vector<float> audio = synth.Render(layers, OneShotFrames(sheet, layers));
        RemoveSubsonicOnce(audio);
        // Fading comes last, so that the filter cannot disturb the faded end again.
        FadeOutEnd(audio, static_cast<int64_t>(kOneShotFadeSeconds * kSampleRate));
        return audio;
    }
    const int64_t frames = ClipFrames(sheet, beat);
    const int64_t ring = static_cast<int64_t>(kRingOutSeconds * kSampleRate);
    // Has to run before the synth renders, as it moves the notes in place and its result lengthens
    // the render.
    const int64_t pre =
        StartsNotesEarly(sheet, beat) ? CompensateAttacks(layers, meter, MinAttackLeadSeconds(beat)) : 0;
    std::vector<float> loop = FoldIntoLoop(synth.Render(layers, pre + frames + ring), frames, pre);
    RemoveSubsonicLoop(loop);
    return loop;
}

}  // namespace

// Drum layers may pass this test, but CompensateAttacks gives their notes a lead of 0, so they
// stay on the grid.
bool StartsNotesEarly(const BeatSheet& sheet, const BeatSpec& beat) {
    return sheet.stageMix && !sheet.oneShot && RoleOf(beat) != BeatRole::Bass;
}

// Roles other than Lead share the harmony minimum.
double MinAttackLeadSeconds(const BeatSpec& beat) {
    return RoleOf(beat) == BeatRole::Lead ? kMinLeadAttackSeconds : kMinHarmonyAttackSeconds;
}

int64_t StepFrames(const BeatSheet& sheet) {
    return std::llround(static_cast<double>(sheet.timeLoop) * kSampleRate);
}

// Rounds once, after multiplying, and so can differ from a multiple of StepFrames: if a step were
// 100.4 frames, StepFrames gives 100 while three steps here give 301.
int64_t ClipFrames(const BeatSheet& sheet, const BeatSpec& beat) {
    return std::llround(static_cast<double>(beat.cycleLoop) * static_cast<double>(sheet.timeLoop) *
                        kSampleRate);
}

void RenderSheet(const BeatSheet& sheet, SynthRenderer& synth, const std::filesystem::path& outRoot) {
    // One meter serves all beats of the sheet.
    AttackMeter meter(synth);
    SheetClips clips;
    for (const BeatSpec& beat : sheet.beats) {
        clips.emplace_back();
        try {
            for (size_t c = 0; c < beat.clipCount(); ++c)
                clips.back().push_back(RenderClip(sheet, beat, c, synth, meter));
        } catch (const std::exception& e) {
            // Puts theme and beat in front of the message, since the errors from below name
            // neither.
            throw std::runtime_error(sheet.mode + "/" + beat.id + ": " + e.what());
        }
    }
    if (sheet.stageMix) {
        // No gain is applied in this branch itself; the returned factor serves only the message,
        // and below 1 it prints as a reduction.
        const double theme = LevelForStage(sheet, clips);
        if (theme < 1)
            std::printf("%s: turned down %.1f dB for the headroom of eight beats\n", sheet.mode.c_str(),
                        LinearToDb(theme));
    } else {
        // All clips of a beat are measured as one and share one gain, which keeps their loudness
        // relative to each other. Measured singly, a quiet clip would be lifted to the level of a
        // loud one.
        for (auto& beat : clips) {
            std::vector<float> all;
            for (const auto& c : beat) all.insert(all.end(), c.begin(), c.end());
            const double gain =
                BeatGain(ActiveLevelOf(all), PeakOf(all), sheet.targetLevelDb, sheet.peakCeilingDb);
            for (auto& c : beat)
                for (float& s : c) s = static_cast<float>(s * gain);
        }
    }
    // The same ClipPath names are used by the review mix to find the clips again.
    for (size_t b = 0; b < sheet.beats.size(); ++b)
        for (size_t c = 0; c < clips[b].size(); ++c)
            WriteWav16(outRoot / (ClipPath(sheet, sheet.beats[b], c) + ".wav"), clips[b][c], kSampleRate);
}

}  // namespace assetgen
