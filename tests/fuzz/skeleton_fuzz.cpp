// libFuzzer target for the skeleton format: any bytes give a skeleton or a ContentError naming the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/anim/SkeletonJson.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        engine::ParseSkeleton(text, "fuzz.skel.json");
    } catch (const engine::ContentError& e) {
        fuzz::CheckNames(e, "fuzz.skel.json");
    }
    return 0;
}
