/*
 * Measures a theme's rendered clips against the sheet they came from. ReadSheetClips loads them as
 * clips[beat][clip], interleaved stereo in sheet order, and every later step relies on that
 * matching index. MeasureTheme fills one set of figures per beat, then measures the beats together
 * over a stage period; PrintThemeFigures reports the result. Pitched beats are also checked for
 * notes off the key and for lateness, by spectrum, by envelope and by instrument attack, while
 * drum beats leave those figures at zero.
 */
#include "SoundFigures.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numeric>
#include <set>
#include <stdexcept>

#include "Chord.h"
#include "LoopShaping.h"
#include "Loudness.h"
#include "NoteAttack.h"
#include "PatternScore.h"
#include "PcmWav.h"
#include "SheetRenderer.h"
#include "SynthRenderer.h"

namespace assetgen {
namespace {

// The size test must come first: the subtraction is unsigned and would wrap for a text shorter
// than the tail.
bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A beat with no layers counts as drums too, because all_of is true for an empty range.
bool AllDrums(const BeatSpec& beat) {
    return std::all_of(beat.layers.begin(), beat.layers.end(), [](const BeatLayer& l) { return l.drums; });
}

std::vector<float> Sequence(const std::vector<std::vector<float>>& clips) {
    std::vector<float> all;
    for (const auto& c : clips) all.insert(all.end(), c.begin(), c.end());
    return all;
}

// Each clip and channel is averaged separately, so offsets of opposite sign cannot cancel: clips
// at +0.01 and -0.01 report 0.01, not 0. The divisor is at least 1, so an empty clip gives 0.
double DcOf(const std::vector<std::vector<float>>& clips) {
    double worst = 0;
    for (const auto& c : clips) {
        double sum[2] = {0, 0};
        for (size_t i = 0; i < c.size(); ++i) sum[i % 2] += c[i];
        const double frames = std::max<double>(1, static_cast<double>(c.size() / 2));
        worst = std::max({worst, std::fabs(sum[0] / frames), std::fabs(sum[1] / frames)});
    }
    return worst;
}

// Compares the last frame with the first of the same clip, channel by channel, as a clip loops
// onto itself. Clips under two stereo frames are skipped.
double SeamJumpOf(const std::vector<std::vector<float>>& clips) {
    double worst = 0;
    for (const auto& c : clips) {
        if (c.size() < 4) continue;
        for (size_t ch = 0; ch < 2; ++ch)
            worst = std::max(worst, static_cast<double>(std::fabs(c[c.size() - 2 + ch] - c[ch])));
    }
    return worst;
}

// The notes the key allows: its scale and every tone of the progression (a major V in a minor key).
std::set<int> KeyPitchClasses(const BeatSheet& sheet) {
    // Pitch classes are semitones modulo 12. A minor key with root 9 gives 9, 11, 0, 2, 4, 5, 7; a
    // major chord on root 4 then adds 8. A key text without a blank contributes no scale, leaving
    // only the chord tones.
    std::set<int> classes;
    const size_t blank = sheet.key.find(' ');
    if (blank != std::string::npos) {
        const Chord tonic = ParseChord(sheet.key.substr(0, blank));
        const bool minor = sheet.key.substr(blank + 1) == "minor";
        const int major[] = {0, 2, 4, 5, 7, 9, 11}, natural[] = {0, 2, 3, 5, 7, 8, 10};
        for (int step : minor ? natural : major) classes.insert((tonic.root + step) % 12);
    }
    for (const ChordSpan& c : sheet.chords) {
        const Chord chord = ParseChord(c.symbol);
        for (int i : chord.intervals) classes.insert((chord.root + i) % 12);
    }
    return classes;
}

// In-place radix-2 transform without scaling; the length must be a power of two. The first loop
// puts the items in bit-reversed order, e.g. 1 swaps with 4 when n is 8, and i < j keeps a pair
// from being swapped back.
void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Joins neighbouring half-blocks into blocks of 2, 4, 8 and so on up to n. Both halves are
    // read into u and v before either is overwritten.
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wn = 1;
            for (size_t k = 0; k < len / 2; ++k, wn *= w) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wn;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// Share of the energy between 150 Hz and 5 kHz (lower, the bins blur neighbouring notes) whose nearest note
// is not one the key allows.
double OffKeyShareOf(const std::vector<float>& stereo, const std::set<int>& allowed) {
    // The size must stay a power of two for Fft. Windows overlap by three quarters, and a sequence
    // shorter than one window is not analysed and yields 0.
    constexpr size_t kSize = 32768, kHop = 8192;
    const size_t frames = stereo.size() / 2;
    double in = 0, off = 0;
    std::vector<std::complex<double>> buf(kSize);
    for (size_t at = 0; at + kSize <= frames; at += kHop) {
        for (size_t i = 0; i < kSize; ++i) {
            // The Hann window fades both ends to zero; a hard cut would smear a loud note's energy
            // over bins of other notes and count it as off key.
            const double w = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / kSize);
            buf[i] = w * 0.5 * (stereo[2 * (at + i)] + stereo[2 * (at + i) + 1]);
        }
        Fft(buf);
        // Bin 0 has no logarithm, and for real input the upper half only mirrors the lower.
        for (size_t k = 1; k < kSize / 2; ++k) {
            const double hz = static_cast<double>(k) * kSampleRate / kSize;
            if (hz < 150 || hz > 5000) continue;
            // MIDI numbering: 440 Hz gives 69, pitch class 9, and 466 Hz rounds to 70, pitch class
            // 10.
            const int note = static_cast<int>(std::lround(69 + 12 * std::log2(hz / 440.0)));
            const double e = std::norm(buf[k]);
            (allowed.count(((note % 12) + 12) % 12) ? in : off) += e;
        }
    }
    return in + off > 0 ? off / (in + off) : 0;
}

// The latest of the beat's note starts, measured from its grid cell to the moment its envelope has
// risen a tenth of the way from what sounded before to the note's peak. Notes that rise less than
// 10 dB over what was sounding (legato, a chord under a chord) are heard by their pitch, not their rise.
double OnsetLateMsOf(const BeatSheet& sheet, const BeatSpec& beat,
                     const std::vector<std::vector<float>>& clips) {
    // The last pitched layer stands for the beat; a beat without one has no onset to measure.
    const BeatLayer* layer = nullptr;
    for (const BeatLayer& l : beat.layers)
        if (!l.drums) layer = &l;
    if (!layer) return 0;
    constexpr int64_t kWindow = kEnvelopeHopFrames;
    const std::vector<float> all = Sequence(clips);
    const std::vector<double> env = OnsetEnvelope(all);
    const int64_t clipFrames = ClipFrames(sheet, beat);
    double worst = 0;
    for (size_t c = 0; c < clips.size(); ++c) {
        // A set, so the notes of a chord struck together are judged once. Starts are shifted by
        // whole clips to match the joined sequence, which holds only if each clip is exactly
        // clipFrames long.
        std::set<int64_t> starts;
        std::vector<NoteEvent> notes =
            ScorePattern(sheet, *layer, layer->clips[c], beat.cycleLoop, StepFrames(sheet));
        for (const NoteEvent& n : notes) starts.insert(n.start + static_cast<int64_t>(c) * clipFrames);
        for (int64_t start : starts) {
            const int64_t w0 = start / static_cast<int64_t>(kWindow);
            // Three windows before the note and 150 after it must exist, so notes close to either
            // end of the sequence are passed over.
            if (w0 < 4 || w0 + 150 >= static_cast<int64_t>(env.size())) continue;
            const double before = std::max({env[w0 - 1], env[w0 - 2], env[w0 - 3]});
            double peak = 0;
            for (int64_t w = w0; w < w0 + 150; ++w) peak = std::max(peak, env[w]);
            if (peak < 3 * before || peak <= 0) continue;
            // With 0.1 before and a peak of 0.6 the threshold is 0.15. It lies below the peak
            // found within the 150 windows, so the search that follows stops inside the envelope.
            const double threshold = before + 0.1 * (peak - before);
            int64_t w = w0;
            while (env[w] < threshold) ++w;
            worst = std::max(worst, static_cast<double>(w - w0) * 1000.0 * kWindow / kSampleRate);
        }
    }
    return worst;
}

// Each note of the beat on its own: how late its instrument is heard at its key and velocity, less
// how early the generator starts it. Notes in a legato line or under a chord are judged as well.
double AttackLateMsOf(const BeatSheet& sheet, const BeatSpec& beat, AttackMeter& attacks) {
    // Starting from 0 means a note heard ahead of the grid counts as on time instead of giving a
    // negative figure.
    double worst = 0;
    for (const BeatLayer& layer : beat.layers) {
        if (layer.drums) continue;
        for (const std::string& pattern : layer.clips)
            for (const NoteEvent& n :
                 ScorePattern(sheet, layer, pattern, beat.cycleLoop, StepFrames(sheet))) {
                int64_t late = attacks.LateFrames(layer.program, layer.bank, n.key, n.velocity);
                // The lead is subtracted only for beats that are started early. Taking it off a
                // beat played on the grid would hide its real delay.
                if (StartsNotesEarly(sheet, beat))
                    late -= attacks.LeadFrames(layer.program, layer.bank, n.key, n.velocity,
                                               MinAttackLeadSeconds(beat));
                worst = std::max(worst, 1000.0 * static_cast<double>(late) / kSampleRate);
            }
    }
    return worst;
}

// The least common multiple of the cycle lengths, at least 4 steps: cycles of 4 and 6 give 12,
// where both loops are back at their start together.
int64_t StagePeriodFrames(const BeatSheet& sheet) {
    int64_t steps = 1;
    for (const BeatSpec& b : sheet.beats) steps = std::lcm(steps, static_cast<int64_t>(b.cycleLoop));
    return std::max<int64_t>(4, steps) * StepFrames(sheet);
}

}  // namespace

// The order decides: a beat made of drums alone is Drums whatever its id ends with, and an unknown
// ending falls through to Harmony.
BeatRole RoleOf(const BeatSpec& beat) {
    if (AllDrums(beat)) return BeatRole::Drums;
    if (EndsWith(beat.id, "_bass")) return BeatRole::Bass;
    if (EndsWith(beat.id, "_lead") || EndsWith(beat.id, "_voice") || EndsWith(beat.id, "_fx"))
        return BeatRole::Lead;
    return BeatRole::Harmony;
}

const char* RoleName(BeatRole role) {
    switch (role) {
        case BeatRole::Drums:
            return "drums";
        case BeatRole::Bass:
            return "bass";
        case BeatRole::Harmony:
            return "harmony";
        case BeatRole::Lead:
            return "lead";
    }
    // Reached only by a value outside the enum.
    return "?";
}

// Each beat's clips are joined and repeated to fill the period; a sequence longer than the period
// is cut off. Every beat used needs at least one sample, or the modulo divides by zero. The sum is
// not clamped and may exceed 1.
std::vector<float> FullStageMix(const BeatSheet& sheet, const SheetClips& clips) {
    const int64_t frames = StagePeriodFrames(sheet);
    std::vector<float> mix(static_cast<size_t>(frames) * 2, 0.0f);
    for (size_t b = 0; b < std::min<size_t>(8, clips.size()); ++b) {
        const std::vector<float> seq = Sequence(clips[b]);
        for (size_t i = 0; i < mix.size(); ++i) mix[i] += seq[i % seq.size()];
    }
    return mix;
}

// An amplitude of 0.5 gives about -6 dB. Silence has no logarithm, so it is reported as -120.
double LinearToDb(double linear) {
    return linear > 0 ? 20 * std::log10(linear) : -120.0;
}

SheetClips ReadSheetClips(const BeatSheet& sheet, const std::filesystem::path& generatedRoot) {
    SheetClips clips;
    for (const BeatSpec& beat : sheet.beats) {
        // Added before the clips are read, so even a beat without clips keeps its place and the
        // indices stay in step with the sheet.
        clips.emplace_back();
        for (size_t c = 0; c < beat.clipCount(); ++c)
            clips.back().push_back(ReadWav16(generatedRoot / (ClipPath(sheet, beat, c) + ".wav")));
    }
    return clips;
}

double WorstStackPeak(const BeatSheet& sheet, const SheetClips& clips, size_t count) {
    const int64_t frames = StagePeriodFrames(sheet);
    double worst = 0;
    std::vector<float> highs(clips.size()), lows(clips.size());
    for (int64_t f = 0; f < frames; ++f)
        for (size_t ch = 0; ch < 2; ++ch) {
            for (size_t b = 0; b < clips.size(); ++b) {
                // Starting at zero lets a beat add nothing at a sample where all its clips have
                // the opposite sign, as if it were not playing.
                float hi = 0, lo = 0;
                for (const auto& clip : clips[b]) {
                    const size_t clipFrames = clip.size() / 2;
                    const float s = clip[2 * (static_cast<size_t>(f) % clipFrames) + ch];
                    hi = std::max(hi, s), lo = std::min(lo, s);
                }
                // Troughs are stored with their sign turned, so the same largest-first selection
                // serves both sides.
                highs[b] = hi, lows[b] = -lo;
            }
            const size_t n = std::min(count, clips.size());
            // Only the n largest need ordering. With a count of 2 and highs of 0.5, 0.2 and 0.3,
            // the sum is 0.8.
            std::partial_sort(highs.begin(), highs.begin() + static_cast<long>(n), highs.end(),
                              std::greater<>());
            std::partial_sort(lows.begin(), lows.begin() + static_cast<long>(n), lows.end(),
                              std::greater<>());
            worst =
                std::max({worst, std::accumulate(highs.begin(), highs.begin() + static_cast<long>(n), 0.0),
                          std::accumulate(lows.begin(), lows.begin() + static_cast<long>(n), 0.0)});
        }
    return worst;
}

ThemeFigures MeasureTheme(const BeatSheet& sheet, const SheetClips& clips, AttackMeter& attacks) {
    if (clips.size() != sheet.beats.size())
        throw std::runtime_error(sheet.mode + ": clips do not match the sheet");
    ThemeFigures t;
    t.mode = sheet.mode;
    // Four beats in a step of 2 seconds make 120 bpm.
    t.tempoBpm = sheet.beatsPerStep * 60.0 / sheet.timeLoop;
    t.key = sheet.key;
    const std::set<int> allowed = KeyPitchClasses(sheet);
    double loudest = -1e9, quietest = 1e9;
    for (size_t b = 0; b < sheet.beats.size(); ++b) {
        const BeatSpec& beat = sheet.beats[b];
        const std::vector<float> seq = Sequence(clips[b]);
        BeatFigures f;
        f.id = beat.id;
        f.role = RoleOf(beat);
        // Loudness, peak and mono loss are taken over the joined clips; DC and seam go clip by
        // clip, since joining would hide one clip's offset or its own loop point.
        f.loudnessLufs = LoopLoudness(seq);
        f.peakDb = LinearToDb(PeakOf(seq));
        f.dc = DcOf(clips[b]);
        f.monoLossDb = MonoLoss(seq);
        f.seamJump = SeamJumpOf(clips[b]);
        if (f.role != BeatRole::Drums) {
            f.offKeyShare = OffKeyShareOf(seq, allowed);
            f.onsetLateMs = OnsetLateMsOf(sheet, beat, clips[b]);
            f.attackLateMs = AttackLateMsOf(sheet, beat, attacks);
        }
        loudest = std::max(loudest, f.loudnessLufs);
        quietest = std::min(quietest, f.loudnessLufs);
        t.beats.push_back(f);
    }
    // Without beats the two starting extremes are still in place and their difference would be
    // meaningless.
    t.spreadLu = t.beats.empty() ? 0 : loudest - quietest;
    t.stackPeakDb = LinearToDb(WorstStackPeak(sheet, clips, 8));
    t.fullStageLufs = LoopLoudness(FullStageMix(sheet, clips));
    return t;
}

void PrintThemeFigures(const ThemeFigures& t) {
    // Finds the beat with the largest value; the first wins a tie, and the result is null only
    // when there are no beats.
    auto worst = [&](auto value) {
        const BeatFigures* w = nullptr;
        for (const BeatFigures& b : t.beats)
            if (!w || value(b) > value(*w)) w = &b;
        return w;
    };
    const BeatFigures* dc = worst([](const BeatFigures& b) { return b.dc; });
    const BeatFigures* mono = worst([](const BeatFigures& b) { return b.monoLossDb; });
    const BeatFigures* seam = worst([](const BeatFigures& b) { return b.seamJump; });
    const BeatFigures* offKey = worst([](const BeatFigures& b) { return b.offKeyShare; });
    // Lateness is never negative, so -1 ranks other beats below any lead. With no lead the first
    // beat is returned, hence the second check of the id when printing.
    const BeatFigures* late =
        worst([](const BeatFigures& b) { return EndsWith(b.id, "_lead") ? b.attackLateMs : -1; });
    // All five searches run over the same list, so testing one pointer covers the others.
    if (!dc) return;
    std::printf(
        "figures %s: %.1f bpm, %s, spread %.1f LU, 8-stack peak %.1f dBFS, full stage %.1f LUFS, DC %.4f "
        "(%s), "
        "mono loss %.1f dB (%s), seam jump %.4f (%s), off key %.1f %% (%s), lead onset %.1f ms (%s)\n",
        t.mode.c_str(), t.tempoBpm, t.key.c_str(), t.spreadLu, t.stackPeakDb, t.fullStageLufs, dc->dc,
        dc->id.c_str(), mono->monoLossDb, mono->id.c_str(), seam->seamJump, seam->id.c_str(),
        100 * offKey->offKeyShare, offKey->id.c_str(), EndsWith(late->id, "_lead") ? late->attackLateMs : 0.0,
        EndsWith(late->id, "_lead") ? late->id.c_str() : "no lead");
    for (const BeatFigures& b : t.beats)
        std::printf(
            "  %-16s %-7s %6.1f LUFS  peak %6.1f dBFS  DC %7.4f  mono %4.1f dB  seam %.4f  off key %5.1f %%  "
            "attack late %5.1f ms (after a rest %5.1f ms)\n",
            b.id.c_str(), RoleName(b.role), b.loudnessLufs, b.peakDb, b.dc, b.monoLossDb, b.seamJump,
            100 * b.offKeyShare, b.attackLateMs, b.onsetLateMs);
}

}  // namespace assetgen
