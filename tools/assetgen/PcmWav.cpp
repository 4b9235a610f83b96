/*
 * Packs float samples into a WAV file with a fixed 44-byte header and unpacks such a file again.
 * The reader relies on exactly the layout the writer produces, so a change to the header has to be
 * made in both functions.
 */
#include "PcmWav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace assetgen {
namespace {

// Least significant byte first, as RIFF wants: 48000 (0xBB80) is stored as 80 BB 00 00.
void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

// Clamping comes first because a louder sample would not fit in 16 bits. Full scale is 32767 both
// ways, and halves round away from zero: 0.5 gives 16384, -0.5 gives -16384.
int16_t ToPcm(float s) {
    const double c = std::clamp(static_cast<double>(s), -1.0, 1.0);
    return static_cast<int16_t>(std::lround(c * 32767.0));
}

}  // namespace

void WriteWav16(const std::filesystem::path& file, const std::vector<float>& stereo, int sampleRate) {
    const uint32_t dataBytes = static_cast<uint32_t>(stereo.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes, hence 36 and not 44.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 2);
    Put32(out, static_cast<uint32_t>(sampleRate));
    // Bytes per second: two channels of two bytes make 4 bytes per frame.
    Put32(out, static_cast<uint32_t>(sampleRate) * 4);
    Put16(out, 4);
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (float s : stereo) Put16(out, static_cast<uint16_t>(ToPcm(s)));

    std::filesystem::create_directories(file.parent_path());
    // The inner block closes the stream before the rename, so buffered bytes are flushed by then.
    const std::filesystem::path temp = file.string() + ".part";
    {
        std::ofstream f(temp, std::ios::binary);
        f.write(out.data(), static_cast<std::streamsize>(out.size()));
        if (!f) throw std::runtime_error("cannot write " + temp.string());
    }
    std::filesystem::rename(temp, file);
}

std::vector<float> ReadWav16(const std::filesystem::path& file) {
    std::ifstream f(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // A missing file reads as zero bytes and fails here too. "data" must sit at offset 36, so a
    // WAV with extra chunks before it is refused.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(36, 4, "data") != 0)
        throw std::runtime_error("not a WAV written by assetgen: " + file.string());
    const size_t count = (bytes.size() - 44) / 2;
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i) {
        int16_t v;
        std::memcpy(&v, bytes.data() + 44 + 2 * i, 2);
        // Dividing by 32767 undoes the scale used in ToPcm.
        samples[i] = static_cast<float>(v) / 32767.0f;
    }
    return samples;
}

}  // namespace assetgen
