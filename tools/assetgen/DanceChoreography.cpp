/*
 * Builds a dance as keyframes, two poses per beat, from a table of style functions. For each beat,
 * PlayAnimation works out a Moment, lets the style fill in a hit and a rebound pose, adjusts them
 * for the tail, mirroring and flourish, and files them into per-bone tracks through AddPose. The
 * tracks become JSON only at the end, with rounding applied there. Mouth keys are gathered
 * alongside and written only for a singer that has an open mouth.
 */
#include "DanceChoreography.h"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

#include "SingerRig.h"

namespace assetgen {
namespace {

using nlohmann::ordered_json;

// A pose relative to the rig's setup, in degrees and art pixels.
struct Pose {
    double hipsX = 0, hipsY = 0;
    double bodyRot = 0, headRot = 0;
    // Unlike the other angles, these are absolute: an untouched arm holds the rest lift, and
    // AddPose subtracts it again to get the bone's rotation.
    double liftL = kRestArmLift, liftR = kRestArmLift;  // degrees out from hanging down
    double legL = 0, legR = 0;
    double squashX = 1, squashY = 1;
    double tail = 0;
};

// Beat `i` of the sequence, which clip it belongs to, its place in the bar, and the variation.
struct Moment {
    int beat;
    int clip;
    int inBar;      // 0..3
    bool alt;       // every other beat
    bool mirrored;  // the variation of this clip or step
    double energy;  // amplitude of this clip's variation
};

// A style gives the pose on the beat (hit) and half a beat later (rebound).
using Style = std::function<void(const Moment&, Pose& hit, Pose& rebound)>;

double Side(bool alt) {
    return alt ? -1.0 : 1.0;
}

// Built once, on the first call. A style sets only the values it moves and leaves the rest at the
// Pose defaults; it should leave the tail alone, because PlayAnimation overwrites it.
const std::map<std::string, Style>& Styles() {
    static const std::map<std::string, Style> styles = {
        {"bounce",
         [](const Moment& m, Pose& h, Pose& r) {
             h.hipsY = -10 * m.energy;
             h.squashX = 1.05, h.squashY = 0.95;
             h.liftL = h.liftR = 24;
             h.headRot = 6 * Side(m.alt);
             r.liftL = r.liftR = 40 * m.energy;
         }},
        {"pump",
         [](const Moment& m, Pose& h, Pose& r) {
             h.hipsY = -9 * m.energy;
             h.liftR = 150;
             h.liftL = 40;
             h.headRot = -8;
             h.bodyRot = -4;
             r.liftR = 70;
             r.liftL = 30;
             if (m.mirrored) std::swap(h.liftL, h.liftR), std::swap(r.liftL, r.liftR);
         }},
        {"drum",
         [](const Moment& m, Pose& h, Pose& r) {
             h.hipsY = -6;
             h.liftL = m.alt ? 75 : 25;
             h.liftR = m.alt ? 25 : 75;
             h.headRot = -6 * m.energy;
             r.liftL = r.liftR = 50;
             r.headRot = 2;
         }},
        {"headbang",
         [](const Moment& m, Pose& h, Pose& r) {
             h.hipsY = -8;
             h.headRot = -16 * m.energy * Side(m.mirrored);
             h.bodyRot = -6 * Side(m.mirrored);
             h.liftL = h.liftR = 30;
             r.headRot = 8 * Side(m.mirrored);
             r.liftL = r.liftR = 55;
         }},
        {"shuffle",
         [](const Moment& m, Pose& h, Pose& r) {
             const double s = Side(m.alt != m.mirrored);
             h.hipsX = 8 * s * m.energy;
             h.hipsY = -6;
             h.legL = 18 * s, h.legR = -6 * s;
             h.bodyRot = -5 * s;
             // The comparisons count as 1 or 0, so one arm lifts to 45 degrees and the other stays
             // at 20.
             h.liftL = 20 + 25 * (s > 0), h.liftR = 20 + 25 * (s < 0);
             r.hipsX = 3 * s;
             r.liftL = r.liftR = 30;
         }},
        {"rock",
         [](const Moment& m, Pose& h, Pose& r) {
             h.bodyRot = 9 * m.energy * Side(m.mirrored);
             h.headRot = 14 * Side(m.mirrored);
             h.hipsY = -8;
             h.liftR = 70, h.liftL = 55;
             h.legL = -8, h.legR = 8;
             r.liftR = 30, r.liftL = 50;
             r.headRot = -4;
         }},
        {"sway",
         [](const Moment& m, Pose& h, Pose& r) {
             // Integer division holds each side for two beats: beats 0 and 1 give 1, beats 2 and 3
             // give -1.
             const double s = Side((m.beat / 2) % 2 == 1);
             h.bodyRot = 8 * s * m.energy;
             h.headRot = 7 * s;
             h.hipsX = -6 * s;
             h.hipsY = -5;
             h.liftL = 28 + 10 * s, h.liftR = 28 - 10 * s;
             r.bodyRot = 5 * s;
             r.liftL = r.liftR = 30;
         }},
        {"wave",
         [](const Moment& m, Pose& h, Pose& r) {
             const double s = Side(m.alt);
             // The arms swing opposite ways around 140 degrees: 160 and 120 at energy 1, 166 and
             // 114 at 1.3.
             h.liftL = 140 + 20 * s * m.energy, h.liftR = 140 - 20 * s * m.energy;
             h.hipsY = -8;
             h.bodyRot = 4 * s;
             r.liftL = 125, r.liftR = 125;
             r.headRot = -5 * s;
         }},
        {"jump",
         [](const Moment& m, Pose& h, Pose& r) {
             h.hipsY = -12;
             h.squashX = 1.08, h.squashY = 0.92;
             h.liftL = h.liftR = 30;
             // The leap falls on the half beat, 24 pixels or 31.2 in a bigger clip, so that the
             // hit, with its squash, is the landing.
             r.hipsY = 24 * m.energy;
             r.liftL = r.liftR = 130;
             r.legL = -12, r.legR = 12;
             r.headRot = 5 * Side(m.alt);
         }},
        {"twist",
         [](const Moment& m, Pose& h, Pose& r) {
             const double s = Side(m.alt != m.mirrored);
             h.bodyRot = 14 * s * m.energy;
             h.headRot = -6 * s;
             h.legL = -10 * s, h.legR = -10 * s;
             h.hipsY = -8;
             h.liftL = 60 + 30 * s, h.liftR = 60 - 30 * s;
             r.bodyRot = 4 * s;
             r.liftL = r.liftR = 45;
         }},
        {"float",
         [](const Moment& m, Pose& h, Pose& r) {
             const double s = Side(m.alt);
             // Here the hit is the high point and the rebound the low one, the reverse of "jump".
             h.hipsY = 12 * m.energy;
             h.bodyRot = 5 * s;
             h.headRot = -4 * s;
             h.liftL = 50, h.liftR = 50;
             r.hipsY = -2;
             r.liftL = 80, r.liftR = 80;
             r.squashX = 0.97, r.squashY = 1.04;
         }},
    };
    return styles;
}

// One pose for every style. It is the same on both sides, so it can replace a hit after mirroring.
Pose Flourish() {
    Pose p;
    p.hipsY = -12;
    p.liftL = p.liftR = 155;
    p.squashX = 1.06, p.squashY = 0.94;
    return p;
}

// Arm lifts are measured outwards on either side, so swapping them is enough. Leg angles are
// signed rotations and must be swapped and negated: 18 and -6 become 6 and -18. The squash has no
// side, and the tail is left as it is.
void Mirror(Pose& p) {
    p.hipsX = -p.hipsX;
    p.bodyRot = -p.bodyRot;
    p.headRot = -p.headRot;
    std::swap(p.liftL, p.liftR);
    std::swap(p.legL, p.legR);
    p.legL = -p.legL, p.legR = -p.legR;
}

// Keys stay in the order they were added; nothing sorts them, so callers must add them by rising
// time.
struct Track {
    std::vector<std::pair<double, std::vector<double>>> keys;
    void Add(double time, std::vector<double> value) { keys.emplace_back(time, std::move(value)); }
};

double Round(double v, double step) {
    return std::round(v / step) * step;
}

// A track holding single numbers is written as plain values, one holding pairs as two-element
// arrays. Scales and offsets get a finer step than angles, as 0.01 would be coarse for a squash of
// 0.95.
ordered_json KeysJson(const Track& track) {
    ordered_json keys = ordered_json::array();
    for (const auto& [time, value] : track.keys) {
        ordered_json key;
        key["time"] = Round(time, 1e-4);
        if (value.size() == 1) {
            key["value"] = Round(value[0], 0.01);
        } else {
            key["value"] = {Round(value[0], 0.001), Round(value[1], 0.001)};
        }
        keys.push_back(key);
    }
    return keys;
}

// Every pose keys every channel, even unchanged ones, so all tracks share the same times and no
// bone drifts between distant keys. The maps create a bone's track on first use.
void AddPose(std::map<std::string, std::map<std::string, Track>>& bones, double time, const Pose& p) {
    bones["hips"]["translate"].Add(time, {p.hipsX, p.hipsY});
    bones["body"]["rotate"].Add(time, {p.bodyRot});
    bones["body"]["scale"].Add(time, {p.squashX, p.squashY});
    bones["head"]["rotate"].Add(time, {p.headRot});
    // Relative to the setup pose: the left arm lifts clockwise, the right one counter-clockwise.
    bones["armL"]["rotate"].Add(time, {-(p.liftL - kRestArmLift)});
    bones["armR"]["rotate"].Add(time, {p.liftR - kRestArmLift});
    bones["legL"]["rotate"].Add(time, {p.legL});
    bones["legR"]["rotate"].Add(time, {p.legR});
    bones["tail"]["rotate"].Add(time, {p.tail});
}

// Whether the mouth is open on beat `m`: singers of voices sing every beat, melodies every other
// beat, everyone else shouts the bar's first beat.
bool Sings(const std::string& role, const Moment& m) {
    if (role == "voice") return true;
    if (role == "melody") return !m.alt;
    return m.inBar == 0;
}

}  // namespace

ordered_json PlayAnimation(const std::string& dance, const std::string& role, const DanceTiming& timing,
                           bool hasOpenMouth) {
    auto style = Styles().find(dance);
    if (style == Styles().end()) throw std::invalid_argument("unknown dance \"" + dance + "\"");
    const int beats = timing.beats();
    // With the default timing a beat lasts 2 / 4 = 0.5 s: hits fall at 0, 0.5, 1 and 1.5, rebounds
    // 0.25 s after each, and the closing key at 2.
    const double beat = timing.timeLoop / timing.beatsPerStep;
    const int beatsPerClip = timing.beatsPerStep * timing.cycleLoop;

    std::map<std::string, std::map<std::string, Track>> bones;
    std::vector<std::pair<double, bool>> mouth;  // time, open
    Pose first;
    for (int i = 0; i < beats; ++i) {
        Moment m;
        m.beat = i;
        m.clip = i / beatsPerClip;
        m.inBar = i % 4;
        m.alt = i % 2 == 1;
        const int step = (i % beatsPerClip) / timing.beatsPerStep;
        // Steps alternate inside a clip, and the clip number shifts the pattern. With two clips of
        // two four-beat steps, beats 0-3 are plain, 4-11 mirrored and 12-15 plain again.
        m.mirrored = (m.clip + step) % 2 == 1;
        m.energy = m.clip % 2 == 1 ? 1.3 : 1.0;
        Pose hit, rebound;
        style->second(m, hit, rebound);
        // Set after the style and before mirroring; Mirror does not touch it, so the tail wags by
        // beat alone.
        hit.tail = 12 * Side(m.alt);
        rebound.tail = -4 * Side(m.alt);
        if (m.mirrored) Mirror(hit), Mirror(rebound);
        const bool lastOfClip = i % beatsPerClip == beatsPerClip - 1;
        // Clips under four beats get no flourish, as it would take up too much of them. Only the
        // hit is replaced, so the style's own rebound still follows.
        if (lastOfClip && beatsPerClip >= 4) hit = Flourish();
        // Saved after all adjustments, so the closing key equals the one written at time 0.
        if (i == 0) first = hit;
        const double t = i * beat;
        AddPose(bones, t, hit);
        AddPose(bones, t + beat / 2, rebound);
        if (hasOpenMouth) {
            const bool open = Sings(role, m);
            mouth.emplace_back(t, open);
            // The closing key is written even when the mouth did not open. On a 0.5 s beat a voice
            // holds for 0.3 s, other roles for 0.225 s.
            mouth.emplace_back(t + beat * (role == "voice" ? 0.6 : 0.45), false);
        }
    }
    AddPose(bones, timing.length(), first);

    ordered_json animation;
    animation["duration"] = Round(timing.length(), 1e-4);
    // std::map walks bones and channels by name and ordered_json keeps that order, so equal input
    // gives equal output.
    for (const auto& [bone, tracks] : bones)
        for (const auto& [kind, track] : tracks) animation["bones"][bone][kind] = KeysJson(track);
    if (hasOpenMouth) {
        ordered_json keys = ordered_json::array();
        for (const auto& [time, open] : mouth)
            keys.push_back({{"time", Round(time, 1e-4)}, {"value", open ? "open" : "closed"}});
        animation["slots"]["mouth"]["attachment"] = keys;
    }
    return animation;
}

}  // namespace assetgen
