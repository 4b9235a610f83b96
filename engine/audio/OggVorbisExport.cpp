/*
 * Encodes interleaved stereo samples as Vorbis and writes them as Ogg pages from inside a
 * CommitFile callback. Both public overloads meet in Write and differ only in the function that
 * turns a stored sample into a float. The encoder needs its calls in order: a successful Start,
 * then FlushHeaders, then a single Encode, which also ends the stream. Audio passes from the
 * analysis state to blocks, from blocks to packets, and from packets to pages, which go to the
 * file as they fill.
 */
#include "engine/audio/OggVorbisExport.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/audio/RecordedPcm.h"
#include "engine/platform/FileCommit.h"

namespace engine {
namespace {

// libvorbis keeps its state in C structs that must be cleared in reverse order.
class VorbisEncoder {
  public:
    // These two structs are set up here, not in Start, so the destructor can clear them even when
    // Start fails or is not called.
    VorbisEncoder() {
        vorbis_info_init(&info_);
        vorbis_comment_init(&comment_);
    }
    ~VorbisEncoder() {
        // Only a successful setup in Start initialises these three; after a refused rate they hold
        // indeterminate data and must not be cleared.
        if (started_) {
            ogg_stream_clear(&stream_);
            vorbis_block_clear(&block_);
            vorbis_dsp_clear(&dsp_);
        }
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    // The structs own library allocations through raw pointers, so a copy would release them
    // twice.
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    bool Start(int sampleRate, float quality, const AudioTags& tags, std::string* why) {
        if (vorbis_encode_init_vbr(&info_, 2, sampleRate, std::clamp(quality, -0.1f, 1.0f)) != 0) {
            *why = "the Vorbis encoder refuses " + std::to_string(sampleRate) + " Hz stereo";
            return false;
        }
        if (!tags.title.empty()) vorbis_comment_add_tag(&comment_, "TITLE", tags.title.c_str());
        if (!tags.artist.empty()) vorbis_comment_add_tag(&comment_, "ARTIST", tags.artist.c_str());
        vorbis_analysis_init(&dsp_, &info_);
        vorbis_block_init(&dsp_, &block_);
        // The serial number tells apart streams that share one file; this file holds a single
        // stream, so a constant will do.
        ogg_stream_init(&stream_, 1);
        started_ = true;
        ogg_packet header, comments, codebooks;
        vorbis_analysis_headerout(&dsp_, &comment_, &header, &comments, &codebooks);
        // Vorbis requires identification, comments and codebooks in this order, ahead of the audio
        // packets.
        ogg_stream_packetin(&stream_, &header);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        return true;
    }

    // Headers first on pages of their own, as players expect.
    bool FlushHeaders(std::FILE* f) {
        ogg_page page;
        // Flush emits a page even when it is not full, where pageout would wait for more data. The
        // first audio packet therefore starts a new page.
        while (ogg_stream_flush(&stream_, &page) != 0)
            if (!WritePage(f, page)) return false;
        return true;
    }

    template <typename Sample, typename ToFloat>
    bool Encode(std::FILE* f, std::span<const Sample> interleaved, ToFloat toFloat) {
        constexpr size_t kFrames = 4096;
        const size_t frames = interleaved.size() / 2;
        for (size_t at = 0; at < frames; at += kFrames) {
            // The last round takes what is left: 10000 frames go in as 4096, 4096 and 1808.
            const size_t n = std::min(kFrames, frames - at);
            // The library owns this buffer and may move it as it grows, so the pointers are
            // fetched again for each round.
            float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) {
                buffer[0][i] = toFloat(interleaved[2 * (at + i)]);
                buffer[1][i] = toFloat(interleaved[2 * (at + i) + 1]);
            }
            vorbis_analysis_wrote(&dsp_, static_cast<int>(n));
            if (!Drain(f)) return false;
        }
        // After this the library hands out its remaining blocks and marks the last packet as the
        // end of the stream, which makes pageout release the final, partly filled page without a
        // flush.
        vorbis_analysis_wrote(&dsp_, 0);  // end of stream
        return Drain(f);
    }

  private:
    // Moves everything the encoder has ready towards the file. A block may yield no packet yet and
    // a packet may not fill a page; what is left over waits in the library's state for the next
    // call.
    bool Drain(std::FILE* f) {
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            // No packet is taken here because the bitrate manager hands them out below.
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
                ogg_stream_packetin(&stream_, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream_, &page) != 0)
                    if (!WritePage(f, page)) return false;
            }
        }
        return true;
    }

    static bool WritePage(std::FILE* f, const ogg_page& page) {
        return std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), f) ==
                   static_cast<size_t>(page.header_len) &&
               std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), f) ==
                   static_cast<size_t>(page.body_len);
    }

    vorbis_info info_;
    vorbis_comment comment_;
    vorbis_dsp_state dsp_;
    vorbis_block block_;
    ogg_stream_state stream_;
    bool started_ = false;
};

template <typename Sample, typename ToFloat>
bool Write(const std::string& path, std::span<const Sample> interleaved, int sampleRate, float quality,
           const AudioTags& tags, std::string* error, ToFloat toFloat) {
    VorbisEncoder encoder;
    std::string why;
    // The encoder starts before CommitFile is called, so a refused sample rate returns without
    // touching the file system.
    if (!encoder.Start(sampleRate, quality, tags, &why)) {
        if (error) *error = why;
        return false;
    }
    return CommitFile(
        path,
        [&](std::FILE* f, std::string* failure) {
            if (encoder.FlushHeaders(f) && encoder.Encode(f, interleaved, toFloat)) return true;
            *failure = "cannot write '" + path + "': " + std::strerror(errno);
            return false;
        },
        error);
}

}  // namespace

bool WriteOggVorbis(const std::string& path, std::span<const float> interleaved, int sampleRate,
                    float quality, const AudioTags& tags, std::string* error) {
    return Write(path, interleaved, sampleRate, quality, tags, error, [](float v) { return v; });
}

// RecordedPcmToFloat divides by 32767, the factor the recordings were scaled by, so a stored 32767
// enters the encoder as exactly 1.0.
bool WriteOggVorbis(const std::string& path, std::span<const int16_t> interleaved, int sampleRate,
                    float quality, const AudioTags& tags, std::string* error) {
    return Write(path, interleaved, sampleRate, quality, tags, error, RecordedPcmToFloat);
}

}  // namespace engine
