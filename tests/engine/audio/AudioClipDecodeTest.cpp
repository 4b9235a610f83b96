/*
 * Checks how sound files become clips of 16-bit stereo samples at the mixer's rate. WAV bytes are
 * built in memory for each sample format, one Ogg file is read from the data folder, and malformed
 * input must be refused with a message naming the clip. The resampler is also run on its own
 * against an ideal sine. A clip's samples() counts stereo frames while at() and data() index
 * single values, so frame i is at 2 * i for left and 2 * i + 1 for right.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Resampler.h"
#include "engine/audio/WavDecoder.h"

namespace engine {
namespace {

using audiotest::EncodeSamples;
using audiotest::kRate;
using audiotest::MakeWav;
using audiotest::WavFormat;

// Derived from this source file's path as the compiler saw it, so the data is read from the source
// tree. If that path is relative, it resolves against the working directory.
const std::filesystem::path kDataDir = std::filesystem::path(__FILE__).parent_path() / "data";

// One sample format to encode, with the error allowed after decoding. The label becomes part of
// the test's name, so it must be unique and hold only letters, digits and underscores.
struct FormatCase {
    const char* label;
    WavFormat format;
    double tolerance;  // about two quantisation steps of the format, at most the clip's 16-bit step
};

// The distance between two neighbouring 16-bit values, and so the finest difference a clip can
// hold.
constexpr double kClipStep = 1.0 / 32768;

class WavFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WavFormats, DecodesToStereoAtTheMixerRate) {
    const FormatCase& c = GetParam();
    const std::vector<double> levels = {0.0, 0.5, -0.5, 0.99, -0.99, 0.25};
    // In stereo the right channel is the left one negated, so swapped, merged or duplicated
    // channels would fail the checks below.
    std::vector<double> interleaved;
    for (double l : levels)
        for (int ch = 0; ch < c.format.channels; ++ch) interleaved.push_back(ch == 0 ? l : -l);

    const auto clip =
        AudioClip::Decode(MakeWav(c.format, EncodeSamples(c.format, interleaved)), "Sounds/fmt", kRate);

    ASSERT_EQ(clip->samples(), static_cast<int64_t>(levels.size()));
    EXPECT_DOUBLE_EQ(clip->length(), levels.size() / static_cast<double>(kRate));
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_NEAR(clip->at(2 * i), levels[i], c.tolerance) << "frame " << i;
        // A mono file is heard on both sides, so its right value equals the left one instead of
        // the negated one.
        const double right = c.format.channels == 1 ? levels[i] : -levels[i];
        EXPECT_NEAR(clip->at(2 * i + 1), right, c.tolerance) << "frame " << i;
    }
}

// Formats finer than 16 bits are allowed half a clip step, the most that rounding to the nearest
// step can add. The 8-bit format gets 1 / 64, which is two of its own steps of 1 / 128.
INSTANTIATE_TEST_SUITE_P(
    AudioClip, WavFormats,
    ::testing::Values(FormatCase{"pcm8_mono", {1, 1, kRate, 8, false}, 1.0 / 64},
                      FormatCase{"pcm16_stereo", {1, 2, kRate, 16, false}, 1.0 / 16384},
                      FormatCase{"pcm16_mono", {1, 1, kRate, 16, false}, 1.0 / 16384},
                      FormatCase{"pcm24_stereo", {1, 2, kRate, 24, false}, kClipStep / 2},
                      FormatCase{"pcm32_stereo", {1, 2, kRate, 32, false}, kClipStep / 2},
                      FormatCase{"float32_stereo", {3, 2, kRate, 32, false}, kClipStep / 2},
                      FormatCase{"float32_mono_extensible", {3, 1, kRate, 32, true}, kClipStep / 2},
                      FormatCase{"pcm24_extensible", {1, 2, kRate, 24, true}, kClipStep / 2},
                      FormatCase{"float64_stereo", {3, 2, kRate, 64, false}, kClipStep / 2}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(AudioClip, SkipsUnknownChunksWithOddPadding) {
    WavFormat format;
    // The extra chunk has a 3-byte body, and RIFF pads odd chunks to an even length. A reader that
    // missed the pad byte would look for the next chunk header one byte early.
    const auto bytes = MakeWav(format, EncodeSamples(format, {0.5, -0.5}), std::string("LIST") + "abc");
    const auto clip = AudioClip::Decode(bytes, "Sounds/list", kRate);
    ASSERT_EQ(clip->samples(), 1);
    EXPECT_NEAR(clip->at(0), 0.5, 1e-4);
}

TEST(AudioClip, DecodesOggVorbisAndResamplesIt) {
    // 0.25 s of a 440 Hz sine at half scale, mono, 44.1 kHz.
    const auto clip = AudioClip::LoadFile((kDataDir / "tone440.ogg").string(), kRate, "Sounds/tone");
    EXPECT_EQ(clip->name(), "Sounds/tone");
    EXPECT_EQ(clip->sampleRate(), kRate);
    // Samples taken over unchanged from 44.1 to 48 kHz would last only about 0.23 s. The crossing
    // count further down would not notice that, as it stays the same.
    EXPECT_NEAR(clip->length(), 0.25, 0.002);

    float peak = 0;
    int crossings = 0;
    for (int64_t i = 0; i < clip->samples(); ++i) {
        const float l = clip->at(2 * i);
        // The source is mono, so both sides must match exactly.
        EXPECT_EQ(l, clip->at(2 * i + 1));
        peak = std::max(peak, std::abs(l));
        // Counts sign changes of the left channel, with zero taken as positive.
        if (i > 0 && (clip->at(2 * (i - 1)) < 0) != (l < 0)) ++crossings;
    }
    EXPECT_NEAR(peak, 0.5f, 0.05f);
    // A sine crosses zero twice a cycle: 110 cycles in 0.25 s make 220, with a few allowed for the
    // ends.
    EXPECT_NEAR(crossings, 2 * 440 * 0.25, 4);
}

// Input that must be refused, and a part of the message that tells why.
struct BadFile {
    const char* label;
    std::vector<uint8_t> bytes;
    const char* reason;
};

// Starts from valid 16-bit files and spoils one thing in each, so that each case reaches its own
// check in the decoder.
std::vector<BadFile> BadFiles() {
    WavFormat pcm16;
    const auto data = EncodeSamples(pcm16, {0.1, 0.2, 0.3, 0.4});
    auto truncated = MakeWav(pcm16, data);
    // Cuts into the sample data while the chunk header still states the full size.
    truncated.resize(truncated.size() - 3);
    WavFormat adpcm = pcm16;
    adpcm.tag = 2;
    WavFormat twelveBit = pcm16;
    twelveBit.bits = 12;
    std::vector<uint8_t> noData = MakeWav(pcm16, {});
    noData.resize(noData.size() - 8);  // drop the (empty) data chunk header
    std::vector<uint8_t> corruptOgg = {'O', 'g', 'g', 'S'};
    // Only the bytes after the four-letter signature are filled, so the data is recognised as Ogg
    // and then fails in the Vorbis decoder.
    corruptOgg.resize(200, 0x5A);
    return {
        {"empty", {}, "empty file"},
        {"garbage", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "neither WAV nor Ogg"},
        {"truncated", truncated, "truncated"},
        {"adpcm", MakeWav(adpcm, data), "unsupported WAVE format tag 2"},
        {"twelve_bit", MakeWav(twelveBit, data), "unsupported sample size 12"},
        {"no_data", noData, "no data chunk"},
        {"no_samples", MakeWav(pcm16, {}), "no samples"},
        {"corrupt_ogg", corruptOgg, "Ogg Vorbis"},
    };
}

TEST(AudioClip, RefusesUndecodableFilesNamingThem) {
    for (const BadFile& bad : BadFiles()) {
        SCOPED_TRACE(bad.label);
        // Caught by hand instead of with EXPECT_THROW because the message is checked too. An
        // exception of another type escapes and fails the test.
        try {
            AudioClip::Decode(bad.bytes, "Sounds/x", kRate);
            ADD_FAILURE() << "decoded";
        } catch (const AudioDecodeError& e) {
            const std::string what = e.what();
            // rfind with position 0 can match only at the start, so this is a prefix test.
            EXPECT_EQ(what.rfind("AUDIO: cannot decode 'Sounds/x': ", 0), 0u) << what;
            EXPECT_NE(what.find(bad.reason), std::string::npos) << what;
        }
    }
}

TEST(AudioClip, MissingFileIsRefusedByNameAndTryLoadReturnsNull) {
    const std::string path = (kDataDir / "no-such-clip.wav").string();
    std::string error;
    // The error names the clip by the given name and not by its path. LoadFile throws for the same
    // file.
    EXPECT_EQ(AudioClip::TryLoadFile(path, kRate, &error, "Sounds/missing"), nullptr);
    EXPECT_NE(error.find("AUDIO: cannot decode 'Sounds/missing'"), std::string::npos) << error;
    EXPECT_THROW(AudioClip::LoadFile(path, kRate), AudioDecodeError);
}

TEST(AudioClip, ReplacesNonFiniteSamplesWithSilence) {
    WavFormat f32{3, 1, kRate, 32, false};
    const auto clip = AudioClip::Decode(MakeWav(f32, EncodeSamples(f32, {0.25, std::nan(""), INFINITY})),
                                        "Sounds/nan", kRate);
    EXPECT_EQ(clip->at(0), 0.25f);
    // Mono frames are widened to stereo, so the second and third file samples sit at 2 and 4.
    // Infinity becomes silence as well, not full scale.
    EXPECT_EQ(clip->at(2), 0.0f);
    EXPECT_EQ(clip->at(4), 0.0f);
}

struct RateCase {
    int inRate;
    int outRate;
};

// Resamples a 1 kHz tone, which lies well below half of each rate used, so it should survive each
// conversion.
class Resampling : public ::testing::TestWithParam<RateCase> {};

TEST_P(Resampling, KeepsLengthAndWaveform) {
    const auto [inRate, outRate] = GetParam();
    const double freq = 1000.0;
    const int inFrames = inRate / 10;  // 0.1 s
    std::vector<float> in(static_cast<size_t>(inFrames) * 2);
    for (int i = 0; i < inFrames; ++i)
        in[2 * i] = in[2 * i + 1] =
            static_cast<float>(0.8 * std::sin(2 * std::numbers::pi * freq * i / inRate));

    const std::vector<float> out = Resample(in, 2, inRate, outRate);

    // A tenth of a second in gives a tenth of a second out: 4410 frames at 44.1 kHz become 4800 at
    // 48 kHz.
    ASSERT_EQ(out.size(), static_cast<size_t>(outRate / 10) * 2);
    double worst = 0;
    // Away from the edges, where the kernel runs off the clip.
    for (int j = 100; j < outRate / 10 - 100; ++j) {
        // The ideal is taken at the same instant, j / outRate, so a delay counts as an error too:
        // one frame off at 48 kHz would already differ by up to about 0.1.
        const double ideal = 0.8 * std::sin(2 * std::numbers::pi * freq * j / outRate);
        worst = std::max(worst, std::abs(out[2 * j] - ideal));
        ASSERT_EQ(out[2 * j], out[2 * j + 1]);
    }
    EXPECT_LT(worst, 2e-3) << inRate << " -> " << outRate;
}

// Covers raising the rate, halving it exactly and lowering it by a ratio that is not whole.
INSTANTIATE_TEST_SUITE_P(AudioClip, Resampling,
                         ::testing::Values(RateCase{44100, 48000}, RateCase{22050, 48000},
                                           RateCase{96000, 48000}, RateCase{48000, 44100}));

TEST(AudioClip, WavAtAnotherRateIsResampledToTheMixerRate) {
    WavFormat format{1, 1, 24000, 16, false};
    const auto clip = AudioClip::Decode(
        MakeWav(format, EncodeSamples(format, std::vector<double>(2400, 0.5))), "Sounds/slow", kRate);
    // 2400 frames at 24 kHz last 0.1 s, which is 4800 frames at 48 kHz. The value is read at the
    // middle frame, far from the edges.
    EXPECT_EQ(clip->samples(), 4800);
    EXPECT_NEAR(clip->at(2 * 2400), 0.5f, 1e-3f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// 16-bit files are kept as they are stored: the clip's samples are the file's, bit for bit, and
// the mixer hears each as sample / 32768.
TEST(AudioClipPcm, SixteenBitFilesKeepTheirSamplesExactly) {
    const std::vector<int16_t> stored = {0, 1, -1, 32767, -32768, 12345, -23456};
    for (int channels : {1, 2}) {
        std::vector<uint8_t> data;
        for (int16_t s : stored)
            for (int ch = 0; ch < channels; ++ch) {
                // The right channel holds the complement, which is -s - 1. Unlike -s it fits for
                // -32768 too, giving 32767. The bytes are then written low byte first, as WAV
                // stores them.
                const auto v = static_cast<uint16_t>(ch == 0 ? s : static_cast<int16_t>(~s));
                data.push_back(static_cast<uint8_t>(v & 0xFF));
                data.push_back(static_cast<uint8_t>(v >> 8));
            }
        const WavFormat format{1, channels, kRate, 16, false};
        const auto clip = AudioClip::Decode(MakeWav(format, data), "Sounds/pcm", kRate);
        ASSERT_EQ(clip->samples(), static_cast<int64_t>(stored.size())) << channels;
        // Clips are stereo even for mono files: 7 frames * 2 values * 2 bytes = 28 either way.
        EXPECT_EQ(clip->bytes(), stored.size() * 2 * sizeof(int16_t));
        for (size_t i = 0; i < stored.size(); ++i) {
            const int16_t right = channels == 1 ? stored[i] : static_cast<int16_t>(~stored[i]);
            EXPECT_EQ(clip->data()[2 * i], stored[i]) << channels << " channels, frame " << i;
            EXPECT_EQ(clip->data()[2 * i + 1], right) << channels << " channels, frame " << i;
            EXPECT_EQ(clip->at(2 * i), stored[i] / 32768.0f);
        }
    }
}

TEST(AudioClipPcm, FloatSamplesRoundToTheNearestStepAndClipAtFullScale) {
    struct Case {
        float in;
        int16_t out;
    };
    // Scaling is by 32768, so 1.0 would land on 32768 and is held at 32767, while -1.0 fits
    // exactly. Non-finite values give 0, so they must be sorted out before clipping: -INFINITY
    // would otherwise end at -32768 as -7 does.
    for (const Case& c : {Case{0.0f, 0}, Case{0.5f, 16384}, Case{-0.5f, -16384}, Case{1.0f, 32767},
                          Case{-1.0f, -32768}, Case{1.5f, 32767}, Case{-7.0f, -32768}, Case{0.4f / 32768, 0},
                          Case{0.6f / 32768, 1}, Case{std::nanf(""), 0}, Case{-INFINITY, 0}})
        EXPECT_EQ(AudioClip::ToPcm(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace engine
