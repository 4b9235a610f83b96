// assetgen: the build-time generator of packaged resources from their authored sources.
//   assetgen svg IN.svg OUT.png              render one SVG at its own size
//   assetgen audio SHEET.json OUTROOT        render every clip of a beat sheet under OUTROOT
//   assetgen review SHEET.json ROOT OUT.wav  a theme's listening sheet from its rendered clips
//   assetgen thumb IN.svg OUT.png SIZE       a round-cornered square thumbnail of a picture
//   assetgen mapicon MAP.json ROOT OUT.png SIZE   the thumbnail of a snake map template
//   assetgen themereview SHEET.json ROOT OUT.wav  soloed beats, then the review set, measured
//   assetgen figures SHEET.json ROOT         how a theme's rendered clips sound, in figures
//   assetgen characters LOOK.json PARTS.json SHEET.json OUTROOT   a theme's singers, icons, stand-in, picture
//   assetgen contactsheet ROOT OUT.png LOOK.json...   every singer, icon and background on one review PNG
//   assetgen appicon LOOK.json PARTS.json SINGER OUTDIR   the desktop icon: SVG and 48, 128, 256 px PNGs
// The build runs one command per source (tools/CMakeLists.txt); exit status 1 on any failure,
// with the reason on standard error.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include "AppIcon.h"
#include "BeatSheet.h"
#include "CharacterGenerator.h"
#include "ContactSheet.h"
#include "MapThumbnail.h"
#include "ReviewMix.h"
#include "SheetRenderer.h"
#include "SoundFigures.h"
#include "SvgRasterizer.h"
#include "SvgThumbnail.h"
#include "SynthRenderer.h"
#include "ThemeReview.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: assetgen svg IN.svg OUT.png\n"
                 "       assetgen audio SHEET.json OUTROOT\n"
                 "       assetgen review SHEET.json ROOT OUT.wav\n"
                 "       assetgen thumb IN.svg OUT.png SIZE\n"
                 "       assetgen mapicon MAP.json ROOT OUT.png SIZE\n"
                 "       assetgen themereview SHEET.json ROOT OUT.wav\n"
                 "       assetgen figures SHEET.json ROOT\n"
                 "       assetgen characters LOOK.json PARTS.json SHEET.json OUTROOT\n"
                 "       assetgen contactsheet ROOT OUT.png LOOK.json...\n"
                 "       assetgen appicon LOOK.json PARTS.json SINGER OUTDIR\n");
    return 2;
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "assetgen: %s\n", why.c_str());
    return 1;
}

int RenderAudio(const char* sheetFile, const char* outRoot) {
    const assetgen::BeatSheet sheet = assetgen::LoadBeatSheet(sheetFile);
    assetgen::SynthRenderer synth(assetgen::DefaultSoundfont());
    assetgen::RenderSheet(sheet, synth, outRoot);
    return 0;
}

int ParseSize(const char* text) {
    const int size = std::atoi(text);
    if (size < 16 || size > 4096)
        throw std::runtime_error(std::string("SIZE must be 16 to 4096 pixels, not ") + text);
    return size;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    try {
        if (command == "svg" && argc == 4) {
            std::string error;
            if (!assetgen::RenderSvgToPng(argv[2], argv[3], &error)) return Fail(error);
            return 0;
        }
        if (command == "audio" && argc == 4) return RenderAudio(argv[2], argv[3]);
        if (command == "review" && argc == 5) {
            assetgen::WriteReview(assetgen::LoadBeatSheet(argv[2]), argv[3], argv[4]);
            return 0;
        }
        if (command == "thumb" && argc == 5) {
            std::string error;
            assetgen::ThumbnailStyle style;
            style.size = ParseSize(argv[4]);
            if (!assetgen::RenderSvgThumbnail(argv[2], argv[3], style, &error)) return Fail(error);
            return 0;
        }
        if (command == "mapicon" && argc == 6) {
            std::string error;
            if (!assetgen::RenderMapThumbnail(argv[2], argv[3], argv[4], ParseSize(argv[5]), &error))
                return Fail(error);
            return 0;
        }
        if (command == "themereview" && argc == 5) {
            assetgen::WriteThemeReview(assetgen::LoadBeatSheet(argv[2]), argv[3], argv[4]);
            return 0;
        }
        if (command == "figures" && argc == 4) {
            const assetgen::BeatSheet sheet = assetgen::LoadBeatSheet(argv[2]);
            assetgen::SynthRenderer synth(assetgen::DefaultSoundfont());
            assetgen::AttackMeter attacks(synth);
            assetgen::PrintThemeFigures(
                assetgen::MeasureTheme(sheet, assetgen::ReadSheetClips(sheet, argv[3]), attacks));
            return 0;
        }
        if (command == "characters" && argc == 6) {
            assetgen::GenerateThemeCharacters({argv[2], argv[3], argv[4]}, argv[5]);
            return 0;
        }
        if (command == "appicon" && argc == 6) {
            const assetgen::PartLibrary parts = assetgen::LoadPartLibrary(argv[3]);
            const assetgen::ThemeLook theme = assetgen::LoadThemeLook(argv[2], parts);
            const assetgen::SingerLook* singer = theme.Find(argv[4]);
            if (!singer) return Fail(std::string(argv[2]) + ": no singer \"" + argv[4] + "\"");
            assetgen::WriteAppIcons(*singer, parts, argv[5], {48, 128, 256});
            return 0;
        }
        if (command == "contactsheet" && argc >= 5) {
            assetgen::WriteContactSheet(argv[2], {argv + 4, argv + argc}, argv[3]);
            return 0;
        }
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return Usage();
}
