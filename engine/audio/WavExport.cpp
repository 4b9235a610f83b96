/*
 * Writes a recording as 16-bit stereo PCM, with an optional LIST chunk for the title and artist
 * placed ahead of the samples. The float overload converts everything to 16-bit and calls the
 * other one, which does all the writing. The tags are built first, because the size fields at the
 * front of the file must already count them. The header is then assembled in memory, and the
 * CommitFile callback writes it followed by the samples in chunks.
 */
#include "engine/audio/WavExport.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/audio/RecordedPcm.h"
#include "engine/platform/FileCommit.h"

namespace engine {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
// The size field counts the terminating zero but not the padding: a 4-letter text has size 5 and
// takes 6 bytes. An empty text adds nothing, so without tags the whole LIST chunk is left out.
void PutTag(std::vector<uint8_t>& out, const char* id, const std::string& text) {
    if (text.empty()) return;
    out.insert(out.end(), id, id + 4);
    const uint32_t size = static_cast<uint32_t>(text.size() + 1);  // with its terminating zero
    Put32(out, size);
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    if (size % 2) out.push_back(0);  // chunks are word-aligned
}

}  // namespace

bool WriteWavFile(const std::string& path, std::span<const float> interleaved, int sampleRate,
                  const AudioTags& tags, std::string* error) {
    // The same rounding as the recording writer, so an export equals the engine's own WAV bit for bit.
    std::vector<int16_t> pcm(interleaved.size());
    std::transform(interleaved.begin(), interleaved.end(), pcm.begin(), RecordedPcm16);
    return WriteWavFile(path, std::span<const int16_t>(pcm), sampleRate, tags, error);
}

bool WriteWavFile(const std::string& path, std::span<const int16_t> interleaved, int sampleRate,
                  const AudioTags& tags, std::string* error) {
    std::vector<uint8_t> info;
    PutTag(info, "INAM", tags.title);
    PutTag(info, "IART", tags.artist);
    // Computed in 64 bits so that the limit check sees the true size before it is narrowed.
    const uint64_t dataBytes64 = static_cast<uint64_t>(interleaved.size() / 2) * 4;
    // The 1024 more than covers the 48 bytes of fixed fields added to the sizes below, so the
    // 32-bit RIFF size cannot wrap.
    if (dataBytes64 > 0xFFFFFFFFull - 1024 - info.size()) {
        if (error) *error = "the recording is too long for a WAV file";
        return false;
    }
    const uint32_t dataBytes = static_cast<uint32_t>(dataBytes64);
    // The 12 bytes are the LIST id, its size field and the INFO id.
    const uint32_t listBytes = info.empty() ? 0 : static_cast<uint32_t>(12 + info.size());

    std::vector<uint8_t> head;
    head.insert(head.end(), {'R', 'I', 'F', 'F'});
    // Counts everything after this field: 4 for WAVE, 24 for the fmt chunk and 8 for the data
    // header make 36. One second at 48000 Hz without tags gives 192036.
    Put32(head, 36 + listBytes + dataBytes);
    head.insert(head.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(head, 16);
    Put16(head, 1);  // PCM
    Put16(head, 2);
    Put32(head, static_cast<uint32_t>(sampleRate));
    // Bytes per second, at 4 bytes per stereo frame.
    Put32(head, static_cast<uint32_t>(sampleRate) * 4);
    Put16(head, 4);
    Put16(head, 16);
    if (!info.empty()) {
        head.insert(head.end(), {'L', 'I', 'S', 'T'});
        // A chunk's size excludes its own id and size field, 8 bytes in all.
        Put32(head, listBytes - 8);
        head.insert(head.end(), {'I', 'N', 'F', 'O'});
        head.insert(head.end(), info.begin(), info.end());
    }
    head.insert(head.end(), {'d', 'a', 't', 'a'});
    Put32(head, dataBytes);

    return CommitFile(
        path,
        [&](std::FILE* f, std::string* why) {
            if (std::fwrite(head.data(), 1, head.size(), f) != head.size()) {
                *why = "cannot write '" + path + "': " + std::strerror(errno);
                return false;
            }
            std::vector<uint8_t> bytes;
            constexpr size_t kChunk = 8192;
            // kChunk counts samples, so a full round writes 16384 bytes and the byte buffer stays
            // small however long the recording is.
            for (size_t at = 0; at < interleaved.size(); at += kChunk) {
                const size_t n = std::min(kChunk, interleaved.size() - at);
                bytes.clear();
                // The cast keeps the two's complement bits: -1 becomes 0xFFFF.
                for (size_t i = 0; i < n; ++i) Put16(bytes, static_cast<uint16_t>(interleaved[at + i]));
                if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
                    *why = "cannot write '" + path + "': " + std::strerror(errno);
                    return false;
                }
            }
            return true;
        },
        error);
}

}  // namespace engine
