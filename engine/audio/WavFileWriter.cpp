/*
 * Streams float stereo frames to disk as 16-bit samples behind a 44-byte header. Create writes
 * that header with zero sizes to reserve its place, Write appends samples and counts frames, and
 * Finish rewrites the header from that count before closing. A null file handle marks the writer
 * as finished, so the destructor can call Finish again without effect.
 */
#include "engine/audio/WavFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/audio/RecordedPcm.h"

namespace engine {
namespace {

// Stores the low 16 bits low byte first, whatever the host's byte order: 0x1234 becomes 34 12.
void Put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    Put16(p, v & 0xFFFF);
    Put16(p + 2, v >> 16);
}

}  // namespace

std::unique_ptr<WavFileWriter> WavFileWriter::Create(const std::string& path, int sampleRate,
                                                     std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = "cannot create '" + path + "': " + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<WavFileWriter> w(new WavFileWriter(f, sampleRate));
    w->WriteHeader();
    return w;
}

WavFileWriter::~WavFileWriter() {
    Finish();
}

void WavFileWriter::WriteHeader() {
    // The cap keeps 36 + dataBytes within 32 bits, so huge sizes saturate instead of wrapping. Ten
    // frames give 40 data bytes and a RIFF size of 76.
    const uint32_t dataBytes = static_cast<uint32_t>(std::min<uint64_t>(frames_ * 4, 0xFFFFFFFFu - 36));
    uint8_t h[44];
    std::memcpy(h, "RIFF", 4);
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);  // PCM
    Put16(h + 22, 2);
    Put32(h + 24, static_cast<uint32_t>(sampleRate_));
    Put32(h + 28, static_cast<uint32_t>(sampleRate_) * 4);
    Put16(h + 32, 4);
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, file_);
    // Back to the end, so that the samples written next follow the header.
    std::fseek(file_, 0, SEEK_END);
}

void WavFileWriter::Write(const float* interleaved, size_t frames) {
    if (!file_ || frames == 0) return;
    std::vector<uint8_t> bytes(frames * 4);
    for (size_t i = 0; i < frames * 2; ++i)
        Put16(&bytes[2 * i], static_cast<uint16_t>(RecordedPcm16(interleaved[i])));
    std::fwrite(bytes.data(), 1, bytes.size(), file_);
    frames_ += frames;
}

void WavFileWriter::Finish() {
    if (!file_) return;
    WriteHeader();
    std::fclose(file_);
    file_ = nullptr;
}

}  // namespace engine
