// assetgen: the build-time generator of packaged resources from their authored sources.
//   assetgen svg IN.svg OUT.png     render one SVG at its own size
// The build runs one command per source (tools/CMakeLists.txt); exit status 1 on any failure,
// with the reason on standard error.
#include <cstdio>
#include <string>

#include "SvgRasterizer.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: assetgen svg IN.svg OUT.png\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    if (command == "svg" && argc == 4) {
        std::string error;
        if (!assetgen::RenderSvgToPng(argv[2], argv[3], &error)) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    return Usage();
}
