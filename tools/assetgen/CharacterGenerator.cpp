#include "CharacterGenerator.h"

#include <map>
#include <set>
#include <stdexcept>

#include "DanceChoreography.h"
#include "DefaultCharacter.h"
#include "ModeAnimPicture.h"
#include "ReviewStage.h"
#include "SingerIcon.h"
#include "SingerRig.h"
#include "SpriteSheetPacker.h"
#include "TextFile.h"

namespace assetgen {
namespace {

using nlohmann::ordered_json;

constexpr int kSheetWidth = 1024;
constexpr int kPreviewWidth = 260;
constexpr int kPreviewHeight = 400;
constexpr double kPreviewGround = 392;

std::string PartName(PartKind kind) {
    switch (kind) {
        case PartKind::Head:
            return "head";
        case PartKind::Body:
            return "body";
        case PartKind::Arm:
            return "arm";
        case PartKind::Leg:
            return "leg";
        case PartKind::Mouth:
            return "mouth";
        case PartKind::MouthOpen:
            return "mouthOpen";
        case PartKind::PropR:
            return "propR";
        case PartKind::PropL:
            return "propL";
        case PartKind::Back:
            return "back";
        case PartKind::Tail:
            return "tail";
    }
    return "part";
}

void CheckSheetMatchesLooks(const ThemeLook& theme, const BeatSheet& sheet) {
    if (theme.mode != sheet.mode)
        throw std::runtime_error(theme.file.string() + ": the look is for " + theme.mode +
                                 " but the beat sheet is " + sheet.mode);
    std::set<std::string> looks;
    for (const SingerLook& s : theme.singers) looks.insert(s.id);
    for (const BeatSpec& beat : sheet.beats)
        if (!looks.erase(beat.id))
            throw std::runtime_error(theme.file.string() + ": no look for the beat \"" + beat.id + "\"");
    if (!looks.empty())
        throw std::runtime_error(theme.file.string() + ": \"" + *looks.begin() +
                                 "\" is not a beat of the sheet");
}

// The part sheet of a theme: every singer's parts, one sprite per distinct drawing.
class PartSheetBuilder {
  public:
    PartSheetBuilder(const PartLibrary& parts, std::string sheetPath)
        : parts_(parts), sheetPath_(std::move(sheetPath)) {}

    // Adds the singer's parts; returns the sprite reference of each kind it has.
    std::map<PartKind, std::string> Add(const SingerLook& look, const PartImages& images) {
        std::map<PartKind, std::string> refs;
        for (const auto& [kind, image] : images) {
            const std::string svg = PartSvg(kind, look, parts_);
            auto known = byDrawing_.find(svg);
            std::string name;
            if (known != byDrawing_.end()) {
                name = known->second;
            } else {
                name = look.id + "." + PartName(kind);
                byDrawing_[svg] = name;
                entries_.push_back({name, image, 0.5, 0.5});
            }
            refs[kind] = sheetPath_ + "," + name;
        }
        return refs;
    }

    void Write(const std::filesystem::path& png) const { WriteSpriteSheet(entries_, kSheetWidth, png, 100); }

  private:
    const PartLibrary& parts_;
    std::string sheetPath_;
    std::map<std::string, std::string> byDrawing_;
    std::vector<SheetEntry> entries_;
};

ordered_json SingerTemplate(const std::string& mode, const BeatSheet& sheet, const BeatSpec& beat) {
    const std::string folder = "Gameplay/Singers/" + mode + "/";
    ordered_json clips = ordered_json::array();
    for (size_t k = 0; k < beat.clipCount(); ++k) clips.push_back(ClipPath(sheet, beat, k));
    ordered_json skeleton = {{"type", "SkeletonAnimation"}, {"skeleton", folder + "Rigs/" + beat.id},
                             {"animation", "Play"},         {"loop", true},
                             {"scale", kSingerScale},       {"sortingOrder", 0},
                             {"material", folder + "Fill"}};
    // Beats have a bus of their own under the sound effects: the sound switch silences the stage,
    // and a take records the singers without the interface sounds.
    ordered_json audio = {
        {"type", "AudioSource"}, {"loop", false}, {"playOnAwake", false}, {"outputAudioMixerGroup", "Beats"}};
    ordered_json config = {{"type", "SlotConfig"},
                           {"frequenceSounds", clips},
                           {"cycleLoop", beat.cycleLoop},
                           {"isReplayAnimNextStep", false}};
    ordered_json root;
    root["name"] = beat.id;
    root["components"] = {skeleton, audio, config};
    return root;
}

}  // namespace

void GenerateThemeCharacters(const CharacterSources& sources, const std::filesystem::path& outRoot) {
    const PartLibrary parts = LoadPartLibrary(sources.parts);
    const ThemeLook theme = LoadThemeLook(sources.look, parts);
    const BeatSheet sheet = LoadBeatSheet(sources.sheet);
    GenerateThemeCharacters(theme, parts, sheet, outRoot);
}

void GenerateThemeCharacters(const ThemeLook& theme, const PartLibrary& parts, const BeatSheet& sheet,
                             const std::filesystem::path& outRoot) {
    CheckSheetMatchesLooks(theme, sheet);
    const std::string mode = theme.mode;
    const std::filesystem::path singers = outRoot / "Gameplay" / "Singers" / mode;
    PartSheetBuilder partSheet(parts, "Gameplay/Singers/" + mode + "/Parts");
    std::map<std::string, RasterImage> previews;

    for (const BeatSpec& beat : sheet.beats) {
        const SingerLook& look = *theme.Find(beat.id);
        const int mouthY = parts.mouthY.at(look.species);
        const PartImages images = RenderParts(look, parts);
        const std::map<PartKind, std::string> sprites = partSheet.Add(look, images);

        ordered_json skeleton = RigSkeletonJson(beat.id, mouthY, sprites);
        const DanceTiming timing{sheet.timeLoop, sheet.beatsPerStep, beat.cycleLoop,
                                 static_cast<int>(beat.clipCount())};
        skeleton["animations"]["Play"] =
            PlayAnimation(look.dance, look.role, timing, sprites.count(PartKind::MouthOpen) > 0);
        WriteJsonFile(singers / "Rigs" / (beat.id + ".skel.json"), skeleton);
        WriteJsonFile(singers / (beat.id + ".json"), SingerTemplate(mode, sheet, beat));

        RasterImage preview = DrawPose(images, mouthY, kPreviewWidth, kPreviewHeight, 1.0, kPreviewGround);
        preview.WritePng(outRoot / "Review" / "Singers" / mode / (beat.id + ".png"));
        WriteSingerIcon(look, parts, images, outRoot / "Icons" / mode / (beat.id + ".png"));
        previews.emplace(beat.id, std::move(preview));
    }
    partSheet.Write(singers / "Parts.png");
    WriteJsonFile(singers / "Fill.mat.json", {{"shader", "Default"}, {"floats", {{"_FillPhase", 0}}}});

    WriteDefaultCharacter(theme, parts, outRoot);
    std::vector<const RasterImage*> showcase;
    for (const std::string& id : theme.showcase) showcase.push_back(&previews.at(id));
    for (size_t i = 0; showcase.empty() && i < 3 && i < sheet.beats.size(); ++i)
        showcase.push_back(&previews.at(sheet.beats[i].id));
    WriteModeAnimPicture(theme, showcase, outRoot);
    WriteReviewStage(sheet, outRoot);
}

}  // namespace assetgen
