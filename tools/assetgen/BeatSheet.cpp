#include "BeatSheet.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace assetgen {
namespace {

using nlohmann::json;

BeatLayer ReadLayer(const json& j) {
    BeatLayer layer;
    layer.program = j.value("program", 0);
    layer.bank = j.value("bank", 0);
    layer.drums = j.value("drums", false);
    layer.grid = j.value("grid", 4);
    layer.octave = j.value("octave", 3);
    layer.velocity = j.value("velocity", 96);
    layer.clips = j.at("clips").get<std::vector<std::string>>();
    return layer;
}

BeatSpec ReadBeat(const json& j) {
    BeatSpec beat;
    beat.id = j.at("id").get<std::string>();
    beat.cycleLoop = j.value("cycleLoop", 1);
    beat.lockByAds = j.value("lockByAds", false);
    if (j.contains("layers")) {
        for (const json& l : j.at("layers")) beat.layers.push_back(ReadLayer(l));
    } else {
        beat.layers.push_back(ReadLayer(j));
    }
    return beat;
}

void Check(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error(what);
}

void Validate(const BeatSheet& sheet) {
    double total = 0;
    for (const ChordSpan& c : sheet.chords) total += c.beats;
    Check(sheet.chords.empty() || total == sheet.beatsPerStep, "the chords do not fill one step");
    Check(sheet.timeLoop > 0, "timeLoop must be positive");
    for (const BeatSpec& b : sheet.beats) {
        Check(b.cycleLoop >= 1 && b.cycleLoop <= 4, b.id + ": cycleLoop must be 1 to 4");
        Check(!b.layers.empty(), b.id + ": no layer");
        for (const BeatLayer& l : b.layers)
            Check(l.clips.size() == b.clipCount() && !l.clips.empty() && l.clips.size() <= 4,
                  b.id + ": every layer needs the same 1 to 4 clips");
    }
}

}  // namespace

BeatSheet LoadBeatSheet(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    try {
        const json j = json::parse(in);
        BeatSheet sheet;
        sheet.mode = j.at("mode").get<std::string>();
        sheet.clipDir = j.at("clipDir").get<std::string>();
        sheet.timeLoop = j.at("timeLoop").get<float>();
        sheet.beatsPerStep = j.value("beatsPerStep", 4);
        sheet.key = j.value("key", "");
        for (const json& c : j.value("chords", json::array()))
            sheet.chords.push_back({c.at(0).get<std::string>(), c.at(1).get<double>()});
        sheet.oneShot = j.value("oneShot", false);
        sheet.ringOutSeconds = j.value("ringOutSeconds", 0.3);
        sheet.targetLevelDb = j.value("targetLevelDb", -26.0);
        sheet.peakCeilingDb = j.value("peakCeilingDb", -15.0);
        sheet.stageMix = j.value("stageMix", false);
        for (const json& b : j.at("beats")) sheet.beats.push_back(ReadBeat(b));
        sheet.review = j.value("review", std::vector<std::string>{});
        Validate(sheet);
        return sheet;
    } catch (const std::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

std::string ClipPath(const BeatSheet& sheet, const BeatSpec& beat, size_t clip) {
    return sheet.clipDir + "/" + beat.id + "_" + std::to_string(clip);
}

}  // namespace assetgen
