/*
 * Writes PNG files and reads them back with stb_image, a decoder separate from the writer, so that
 * a mistake in the writer is not hidden by a matching one in the reader. The refusal test covers
 * input and paths that cannot give a file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/render/PngWriter.h"

// Decoder for the round trip only, kept private to this file.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "engine/core/Log.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

TEST(PngWriterTest, RoundTripKeepsEveryByteAndTopRowFirst) {
    const int w = 5, h = 3;
    std::vector<uint8_t> rgba(w * h * 4);
    // The values wrap at 256 but none repeats within these 60 bytes, so swapped rows or channels,
    // or altered alpha, cannot go unnoticed.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 37 + 11);
    const testing_support::TempFolder folder;
    const auto path = folder / "roundtrip.png";
    ASSERT_TRUE(WritePng(path.string(), w, h, rgba));

    std::ifstream in(path, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    int rw = 0, rh = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, so 5 x 3 pixels decode to the same 60
    // bytes as the input.
    stbi_uc* decoded = stbi_load(path.string().c_str(), &rw, &rh, &channels, 4);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    EXPECT_EQ(std::vector<uint8_t>(decoded, decoded + rgba.size()), rgba);
    stbi_image_free(decoded);
}

TEST(PngWriterTest, RefusesImpossibleImagesWithALogLine) {
    log::Capture capture;
    const testing_support::TempFolder folder;
    std::vector<uint8_t> tooShort(10);
    // A 4 x 4 image needs 64 bytes and gets 10.
    EXPECT_FALSE(WritePng((folder / "short.png").string(), 4, 4, tooShort));
    EXPECT_FALSE(WritePng((folder / "empty.png").string(), 0, 4, tooShort));
    std::vector<uint8_t> ok(4 * 4 * 4);
    EXPECT_FALSE(WritePng("/nonexistent-dir/x.png", 4, 4, ok));
    EXPECT_TRUE(capture.Contains("RENDER: cannot write"));
}

}  // namespace
}  // namespace engine
