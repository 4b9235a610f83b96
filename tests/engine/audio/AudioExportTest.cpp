/*
 * Writes a generated sine to disk as WAV and Ogg Vorbis in a temporary folder, then checks the
 * files two ways: as raw bytes, where the tags must be readable, and decoded through AudioClip,
 * where length and sound must survive. The fixture supplies the same samples and tags to each
 * test. Retagging is held to a stricter rule than encoding: the decoded samples before and after
 * must be equal. Failed writes and retags must return false and name the path in the error text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "AudioTestSupport.h"
#include "engine/audio/AudioRetag.h"
#include "engine/audio/OggVorbisExport.h"
#include "engine/audio/WavExport.h"
#include "engine/audio/WavFileWriter.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using audiotest::kRate;

// Binary mode and stream-buffer iterators keep every byte, whitespace included. A file that cannot
// be opened gives an empty vector, so a later Contains on it fails rather than throws.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Contains(const std::vector<uint8_t>& bytes, const std::string& text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

class AudioExportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // 96 frames a cycle for 1000 cycles is 96000 frames, or 2 s of a 500 Hz tone. ToFloats
        // returns interleaved stereo, which is why the tests halve samples.size() to get frames.
        const auto clip = audiotest::SineClip(96, 1000, 0.6f);
        samples = clip->ToFloats();
    }
    // Declared before dir, whose initializer calls folder.path(); members are built in declaration
    // order.
    testing_support::TempFolder folder;
    fs::path dir = folder.path();
    std::vector<float> samples;
    AudioTags tags{"Gym mix 2026-12-25 23:40", "Beat Stage"};
};

TEST_F(AudioExportTest, WavCarriesTheTagsAndTheRecordersSamples) {
    std::string error;
    ASSERT_TRUE(WriteWavFile((dir / "take.wav").string(), samples, kRate, tags, &error)) << error;
    {
        // The inner block destroys the writer before the file is read back below.
        auto writer = WavFileWriter::Create((dir / "plain.wav").string(), kRate, &error);
        writer->Write(samples.data(), samples.size() / 2);
    }
    const auto tagged = ReadBytes(dir / "take.wav");
    const auto plain = ReadBytes(dir / "plain.wav");
    EXPECT_TRUE(Contains(tagged, "INAM") && Contains(tagged, tags.title) && Contains(tagged, "IART"));
    // The same PCM bytes as the engine's own recording; only the tag chunk comes in between.
    ASSERT_GT(tagged.size(), plain.size());
    // 44 bytes is the plain header: 12 for RIFF/WAVE, 24 for the fmt chunk and 8 for the data
    // chunk's header. The tagged file is aligned from its end, because the tag chunk shifts where
    // its samples begin.
    EXPECT_TRUE(std::equal(plain.begin() + 44, plain.end(), tagged.end() - (plain.size() - 44)));
    const auto decoded = AudioClip::LoadFile((dir / "take.wav").string(), kRate);
    EXPECT_EQ(decoded->samples(), static_cast<int64_t>(samples.size() / 2));
    // The .part name must be gone once the write has succeeded.
    EXPECT_FALSE(fs::exists(dir / "take.wav.part"));
}

TEST_F(AudioExportTest, OggDecodesToTheSameLengthAndCarriesTheTags) {
    std::string error;
    ASSERT_TRUE(WriteOggVorbis((dir / "take.ogg").string(), samples, kRate, 0.5f, tags, &error)) << error;
    const auto bytes = ReadBytes(dir / "take.ogg");
    EXPECT_TRUE(Contains(bytes, "TITLE=" + tags.title));
    EXPECT_TRUE(Contains(bytes, "ARTIST=Beat Stage"));
    const auto decoded = AudioClip::LoadFile((dir / "take.ogg").string(), kRate);
    // An assertion, since the loop below indexes the decoded clip by the source's length.
    ASSERT_EQ(decoded->samples(), static_cast<int64_t>(samples.size() / 2));
    // Lossy, but the tone is still there at about its level.
    double energyIn = 0, energyOut = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        energyIn += samples[i] * samples[i];
        energyOut += decoded->at(i) * decoded->at(i);
    }
    // Energy goes with the square of the level, so 10% here allows the amplitude to drift by only
    // about 5%.
    EXPECT_NEAR(energyOut / energyIn, 1.0, 0.1);
}

TEST_F(AudioExportTest, RetaggingChangesTheTagsAndNotOneSample) {
    std::string error;
    const fs::path ogg = dir / "take.ogg", wav = dir / "take.wav";
    ASSERT_TRUE(WriteOggVorbis(ogg.string(), samples, kRate, 0.5f, tags, &error)) << error;
    ASSERT_TRUE(WriteWavFile(wav.string(), samples, kRate, tags, &error)) << error;
    // The baseline is the decoded file and not the source samples: Vorbis is lossy, so only two
    // decodes of the same audio packets can match exactly.
    const auto oggBefore = AudioClip::LoadFile(ogg.string(), kRate)->ToFloats();
    const auto wavBefore = AudioClip::LoadFile(wav.string(), kRate)->ToFloats();
    // A longer title than before: the comment header grows and the pages after it are renumbered.
    const AudioTags renamed{"Our late night jam, renamed with a much longer title than before", "Beat Stage"};
    ASSERT_TRUE(RetagOggVorbis(ogg.string(), renamed, &error)) << error;
    ASSERT_TRUE(RetagWav(wav.string(), renamed, &error)) << error;
    for (const fs::path& file : {ogg, wav}) {
        const auto bytes = ReadBytes(file);
        EXPECT_TRUE(Contains(bytes, renamed.title)) << file;
        // The old title is no part of the new one, so finding it would mean that stale tag bytes
        // were left in the file.
        EXPECT_FALSE(Contains(bytes, tags.title)) << file;
        EXPECT_FALSE(fs::exists(file.string() + ".part"));
    }
    EXPECT_EQ(AudioClip::LoadFile(ogg.string(), kRate)->ToFloats(), oggBefore);
    EXPECT_EQ(AudioClip::LoadFile(wav.string(), kRate)->ToFloats(), wavBefore);

    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // retaggers open it.
    std::ofstream(dir / "not.ogg") << "not an ogg file";
    EXPECT_FALSE(RetagOggVorbis((dir / "not.ogg").string(), renamed, &error));
    EXPECT_NE(error.find("not.ogg"), std::string::npos) << error;
    EXPECT_FALSE(RetagWav((dir / "not.ogg").string(), renamed, &error));
}

TEST_F(AudioExportTest, UnwritableFolderIsReportedAndLeavesNoFile) {
    const fs::path missing = dir / "no-such-folder";
    // The unary plus turns each captureless lambda into a plain function pointer. Both then have
    // one type, which the braced list needs to be deduced.
    for (auto write : {+[](const std::string&p, std::span<const float> s, const AudioTags&t, std::string*e) {
                           return WriteWavFile(p, s, kRate, t, e);
                       },
                       +[](const std::string&p, std::span<const float> s, const AudioTags&t, std::string*e) {
                           return WriteOggVorbis(p, s, kRate, 0.5f, t, e);
                       }}) {
        std::string error;
        EXPECT_FALSE(write((missing / "take").string(), samples, tags, &error));
        EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
    }
    // Neither writer may create the missing folder to make its path work.
    EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
}  // namespace engine
