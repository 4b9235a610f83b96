// How long an instrument takes from its note-on to being heard. Slow pads and bowed or blown
// sounds swell in; played on the grid they would be heard late against the drums, so the
// generator starts their notes this much early. Measured on one note of the program at the key
// and velocity it plays, the first time it reaches a tenth of its early peak.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "SynthRenderer.h"

namespace assetgen {

// Never start a note more than this early: beyond it a swell would sound under the chord before.
constexpr double kMaxAttackLeadSeconds = 0.06;
// Instruments heard sooner than this (mallets, plucks) stay on the grid: they are on time already,
// and moving their sharp attack across the loop's seam would put a step there. Leads are held to
// the grid closely; the harmony under them only when it swells in (a strum moved early would start
// mid-attack when its beat joins the stage on a boundary).
constexpr double kMinLeadAttackSeconds = 0.004;
constexpr double kMinHarmonyAttackSeconds = 0.010;

// The loudness envelope onsets are measured on: the mono sum's RMS over the last 4 ms (a period of
// the lowest notes the stage plays loud), one value per millisecond.
constexpr int64_t kEnvelopeHopFrames = 48;
std::vector<double> OnsetEnvelope(const std::vector<float>& stereo);

class AttackMeter {
  public:
    explicit AttackMeter(SynthRenderer& synth) : synth_(synth) {}
    // How late the note is heard when played on the grid.
    int64_t LateFrames(int program, int bank, int key, int velocity);
    // How early the generator starts it: LateFrames up to kMaxAttackLeadSeconds, 0 when under `minSeconds`.
    int64_t LeadFrames(int program, int bank, int key, int velocity, double minSeconds);

  private:
    SynthRenderer& synth_;
    std::map<std::tuple<int, int, int, int>, int64_t> late_;
};

}  // namespace assetgen
