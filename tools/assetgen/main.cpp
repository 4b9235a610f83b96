// assetgen: the build-time generator of packaged resources from their authored sources.
//   assetgen svg IN.svg OUT.png              render one SVG at its own size
//   assetgen audio SHEET.json OUTROOT        render every clip of a beat sheet under OUTROOT
//   assetgen review SHEET.json ROOT OUT.wav  a theme's listening sheet from its rendered clips
// The build runs one command per source (tools/CMakeLists.txt); exit status 1 on any failure,
// with the reason on standard error.
#include <cstdio>
#include <exception>
#include <string>

#include "BeatSheet.h"
#include "ReviewMix.h"
#include "SheetRenderer.h"
#include "SvgRasterizer.h"
#include "SynthRenderer.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: assetgen svg IN.svg OUT.png\n"
                 "       assetgen audio SHEET.json OUTROOT\n"
                 "       assetgen review SHEET.json ROOT OUT.wav\n");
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
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return Usage();
}
