/*
 * Replaces the tags of an Ogg Vorbis or WAV file by reading it into memory, checking its layout
 * and writing a new file around the existing sound. For Ogg, SplitOgg separates the three header
 * packets from the audio pages, and WriteOgg emits the headers with a fresh comment packet, then
 * the renumbered pages. For WAV, a chunk walk finds the format and samples and hands them to
 * WriteWavFile. Layout checks finish before writing starts, so a rejected file is left alone.
 */
#include "engine/audio/AudioRetag.h"

#include <vorbis/codec.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <vector>

#include "engine/audio/WavExport.h"
#include "engine/platform/FileCommit.h"

namespace engine {
namespace {

bool ReadAll(const std::string& path, std::vector<uint8_t>& bytes, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read '" + path + "': " + std::strerror(errno);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Little-endian, so 44 AC 00 00 gives 0xAC44, or 44100. The top byte is widened to unsigned before
// the shift because a value of 0x80 or more would not fit a signed int.
uint32_t Read32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// A packet kept past the stream state it came from.
struct OwnedPacket {
    std::vector<uint8_t> bytes;
    // The returned packet borrows `bytes`, so this object must outlive it and stay unmodified.
    // Packet 0 carries the beginning-of-stream flag, which libvorbis requires on the
    // identification header.
    ogg_packet Packet(long number) {
        ogg_packet p{};
        p.packet = bytes.data();
        p.bytes = static_cast<long>(bytes.size());
        p.b_o_s = number == 0;
        p.packetno = number;
        return p;
    }
};

// The Ogg file split into its three Vorbis header packets and the raw pages after them.
struct OggLayout {
    long serial = 0;
    std::vector<OwnedPacket> headers;
    std::vector<std::vector<uint8_t>> audioPages;
};

// Pages go through libogg's packet decoder until three headers are collected; later ones are kept
// as raw bytes. On failure `layout` may be partly filled.
bool SplitOgg(const std::vector<uint8_t>& bytes, OggLayout& layout, std::string* why) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    ogg_stream_state stream;
    bool started = false;
    bool ok = true;
    ogg_page page;
    while (ok && ogg_sync_pageout(&sync, &page) == 1) {
        if (!started) {
            layout.serial = ogg_page_serialno(&page);
            ogg_stream_init(&stream, static_cast<int>(layout.serial));
            started = true;
        }
        if (ogg_page_serialno(&page) != layout.serial) {
            ok = false;
            *why = "it holds more than one stream";
            break;
        }
        if (layout.headers.size() < 3) {
            ogg_stream_pagein(&stream, &page);
            ogg_packet p;
            // libogg's packet memory is reused by later stream calls, so each header is copied out
            // at once.
            while (layout.headers.size() < 3 && ogg_stream_packetout(&stream, &p) == 1)
                layout.headers.push_back({{p.packet, p.packet + p.bytes}});
            // A fourth packet on the page that completes the headers would be sound, and it would
            // be lost because only later pages are kept.
            if (layout.headers.size() == 3 && ogg_stream_packetout(&stream, &p) != 0) {
                ok = false;
                *why = "its headers share a page with its sound";
            }
            continue;
        }
        // Catches a sound packet that began on the last header page: its first part would be
        // missing from the kept pages.
        if (layout.audioPages.empty() && ogg_page_continued(&page)) {
            ok = false;
            *why = "its headers share a page with its sound";
            break;
        }
        std::vector<uint8_t> raw(page.header, page.header + page.header_len);
        raw.insert(raw.end(), page.body, page.body + page.body_len);
        layout.audioPages.push_back(std::move(raw));
    }
    if (started) ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    if (ok && layout.headers.size() < 3) {
        ok = false;
        *why = "it is not an Ogg Vorbis file";
    }
    if (ok) {
        vorbis_info info;
        vorbis_comment comment;
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
        for (long i = 0; ok && i < 3; ++i) {
            ogg_packet p = layout.headers[static_cast<size_t>(i)].Packet(i);
            if (vorbis_synthesis_headerin(&info, &comment, &p) != 0) {
                ok = false;
                *why = "its Vorbis headers are damaged";
            }
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    return ok;
}

bool WritePage(std::FILE* f, const ogg_page& page) {
    return std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), f) ==
               static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), f) ==
               static_cast<size_t>(page.body_len);
}

// The headers with the new comment, then the audio pages renumbered after them.
bool WriteOgg(std::FILE* f, OggLayout& layout, const AudioTags& tags) {
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    // Empty tags are left out, and because the comment starts blank, tags from the old header are
    // not carried over.
    if (!tags.title.empty()) vorbis_comment_add_tag(&comment, "TITLE", tags.title.c_str());
    if (!tags.artist.empty()) vorbis_comment_add_tag(&comment, "ARTIST", tags.artist.c_str());
    ogg_packet commentPacket;
    vorbis_commentheader_out(&comment, &commentPacket);
    OwnedPacket newComment{{commentPacket.packet, commentPacket.packet + commentPacket.bytes}};
    ogg_packet_clear(&commentPacket);
    vorbis_comment_clear(&comment);

    ogg_stream_state out;
    ogg_stream_init(&out, static_cast<int>(layout.serial));
    // Packet 2 holds the codebooks the audio needs, so only packet 1 is swapped.
    ogg_packet packets[3] = {layout.headers[0].Packet(0), newComment.Packet(1), layout.headers[2].Packet(2)};
    for (ogg_packet& p : packets) ogg_stream_packetin(&out, &p);
    bool ok = true;
    long sequence = 0;
    ogg_page page;
    // Flushing ends the last header on its own page, so the audio can begin on a fresh one.
    // `sequence` then equals the number of header pages, which is the first audio page's number.
    while (ok && ogg_stream_flush(&out, &page) != 0) {
        ok = WritePage(f, page);
        ++sequence;
    }
    ogg_stream_clear(&out);
    for (std::vector<uint8_t>& raw : layout.audioPages) {
        if (!ok) break;
        ogg_page copy{};
        copy.header = raw.data();
        // An Ogg page header is 27 fixed bytes plus one lacing byte per segment, with the count in
        // byte 26: 40 segments give 67 bytes.
        copy.header_len = 27 + raw[26];
        copy.body = raw.data() + copy.header_len;
        copy.body_len = static_cast<long>(raw.size()) - copy.header_len;
        // Bytes 18 to 21 hold the page number, low byte first, so 300 is stored as 2C 01 00 00.
        // The checksum covers these bytes and must be set afterwards.
        for (int i = 0; i < 4; ++i) raw[18 + i] = static_cast<uint8_t>(sequence >> (8 * i));
        ogg_page_checksum_set(&copy);
        ok = WritePage(f, copy);
        ++sequence;
    }
    return ok;
}

}  // namespace

bool RetagOggVorbis(const std::string& path, const AudioTags& tags, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!ReadAll(path, bytes, error)) return false;
    OggLayout layout;
    std::string why;
    if (!SplitOgg(bytes, layout, &why)) return Fail(error, "cannot retag '" + path + "': " + why);
    return CommitFile(
        path,
        [&](std::FILE* f, std::string* failure) {
            if (WriteOgg(f, layout, tags)) return true;
            *failure = "cannot write '" + path + "': " + std::strerror(errno);
            return false;
        },
        error);
}

bool RetagWav(const std::string& path, const AudioTags& tags, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!ReadAll(path, bytes, error)) return false;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Fail(error, "cannot retag '" + path + "': it is not a WAV file");
    int sampleRate = 0;
    bool stereo16 = false;
    std::span<const uint8_t> data;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = Read32(&bytes[at + 4]);
        // Subtracting keeps the test free of overflow, and the loop condition guarantees at least
        // 8 bytes remain. A chunk that claims more than the file holds ends the walk.
        if (size > bytes.size() - at - 8) break;
        const uint8_t* body = &bytes[at + 8];
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16) {
            sampleRate = static_cast<int>(Read32(body + 4));
            stereo16 = (body[0] | body[1] << 8) == 1 && (body[2] | body[3] << 8) == 2 &&
                       (body[14] | body[15] << 8) == 16;
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            data = {body, size};
        }
        // Chunks are padded to even length: a 5-byte chunk advances 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    if (!stereo16 || sampleRate <= 0 || data.empty())
        return Fail(error, "cannot retag '" + path + "': not a 16-bit stereo PCM WAV file");
    std::vector<int16_t> pcm(data.size() / 2);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(data[2 * i] | data[2 * i + 1] << 8);
    return WriteWavFile(path, std::span<const int16_t>(pcm), sampleRate, tags, error);
}

}  // namespace engine
