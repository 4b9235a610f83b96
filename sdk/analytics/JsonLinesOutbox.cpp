/*
 * Keeps JSON records as lines in a file, or in a string when no file can be used, and posts them
 * to a collector from a byte cursor onward. Append adds a line at the end; Poll reads a batch at
 * the cursor and sends it, and the answer leads to Acknowledge, which moves the cursor, or to
 * Fail, which leaves it and sets a later attempt. All of this works on one shared State, which the
 * HTTP callback holds weakly. Positions are byte offsets, so only whole lines may be counted and
 * stepped over.
 */
#include "sdk/analytics/JsonLinesOutbox.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/PrivateFile.h"
#include "sdk/http/HttpClient.h"

namespace sdk {
namespace {

namespace fs = std::filesystem;

// A batch never grows past this many bytes of records, whatever batchSize says.
constexpr size_t kMaxBatchBytes = 256 * 1024;
// Once everything is uploaded, a file larger than this starts again empty.
constexpr uint64_t kCompactBytes = 1024 * 1024;

// An error, such as a missing file, counts as size 0, so a first run starts with nothing to
// upload.
uint64_t FileSize(const fs::path& file) {
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

}  // namespace

struct JsonLinesOutbox::State {
    OutboxSettings settings;
    HttpClient* http = nullptr;
    fs::path cursorFile;
    std::string memory;     // the records when there is no file
    std::string unwritten;  // lines the file refused, written again at the next chance
    uint64_t size = 0;      // bytes of complete lines
    // Must not pass size: ReadBatch subtracts the two as unsigned numbers, and Poll returns early
    // unless cursor is below size.
    uint64_t cursor = 0;
    // Counts lines rather than valid records, and includes those still in unwritten.
    size_t pending = 0;
    size_t uploaded = 0;
    // Set while a request is out. It allows one batch at a time, so the cursor a batch was read
    // from is still in place when its answer arrives.
    bool uploading = false;
    int failures = 0;
    double nextAttempt = 0;
    // The time of the latest Poll. Acknowledge and Fail have no clock of their own and reckon the
    // next attempt from it.
    double lastNow = 0;
    bool warnedWrite = false;

    bool onDisk() const { return !settings.file.empty(); }
    std::string Tag() const { return "ANALYTICS: " + settings.stream; }

    void Open();
    void ReadExisting();
    void KeepInMemory(const std::string& why);
    void ReadCursor();
    void WriteCursor();
    bool WriteLines(const std::string& lines);
    void FlushUnwritten();
    struct Batch {
        nlohmann::json records = nlohmann::json::array();
        uint64_t end = 0;
        size_t lines = 0;
    };
    Batch ReadBatch() const;
    void Acknowledge(const Batch& batch);
    void Fail(const std::string& why, size_t records);
};

// A file that does not exist yet is usable, while a directory or device at that path is not.
// Exceptions while reading also end in memory mode, so construction goes on.
void JsonLinesOutbox::State::Open() {
    if (!onDisk()) return;
    std::error_code ec;
    if (settings.file.has_parent_path()) fs::create_directories(settings.file.parent_path(), ec);
    const bool usable = !fs::exists(settings.file, ec) || fs::is_regular_file(settings.file, ec);
    try {
        if (usable) return ReadExisting();
    } catch (const std::exception& e) {
        KeepInMemory(e.what());
        return;
    }
    KeepInMemory("not a regular file");
}

// The game goes on without the file: records stay in memory for this run, and are still uploaded.
void JsonLinesOutbox::State::KeepInMemory(const std::string& why) {
    engine::log::Warning(Tag() + " cannot use " + settings.file.string() + " (" + why +
                         "); keeping records in memory for this run");
    // Clearing the path is what switches onDisk() to false for the other methods. The offsets
    // restart at 0 because they now index the memory string.
    settings.file.clear();
    cursorFile.clear();
    size = cursor = 0;
    pending = 0;
}

void JsonLinesOutbox::State::ReadExisting() {
    cursorFile = settings.file;
    cursorFile += ".cursor";
    size = FileSize(settings.file);
    if (size > 0) {
        // A run killed in the middle of a write leaves a torn last line: end it, so the next record
        // starts on its own line (the torn one is skipped when read).
        std::ifstream in(settings.file, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(size - 1));
        if (in.get() != '\n') {
            std::ofstream(settings.file, std::ios::binary | std::ios::app) << '\n';
            size = FileSize(settings.file);
        }
    }
    // The cursor is checked against size, so this has to follow the repair of the last line above.
    ReadCursor();
    std::ifstream in(settings.file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(cursor));
    // Only newlines from the cursor on are counted. With a cursor of 100 in a 250-byte file, those
    // in bytes 100 to 249 are pending.
    pending = static_cast<size_t>(
        std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

// Without a cursor file, reading starts at 0 and no warning is logged. A value above size is
// refused, which keeps cursor within the file.
void JsonLinesOutbox::State::ReadCursor() {
    cursor = 0;
    std::ifstream in(cursorFile);
    if (!in) return;
    unsigned long long value = 0;
    if (!(in >> value) || value > size) {
        engine::log::Warning(Tag() + " upload cursor " + cursorFile.string() +
                             " is unreadable or past the end; uploading the whole file again");
        return;
    }
    cursor = value;
}

void JsonLinesOutbox::State::WriteCursor() {
    if (!onDisk()) return;
    std::string problem;
    if (!engine::ReplaceFile(cursorFile, std::to_string(cursor), problem))
        engine::log::Warning(Tag() + " " + problem);
}

// Returns true only when the lines are stored; on false the caller has to keep them. Memory mode
// always succeeds.
bool JsonLinesOutbox::State::WriteLines(const std::string& lines) {
    if (!onDisk()) {
        memory += lines;
        size += lines.size();
        return true;
    }
    // One write() of whole lines on an append-only descriptor: a kill lands before or after a record,
    // never inside one, and a link planted at the file's name is not followed.
    const int fd =
        ::open(settings.file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    bool written = fd >= 0;
    for (std::string_view rest = lines; written && !rest.empty();) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        // A signal may interrupt the call before anything is written, so it is tried again. A
        // short write goes round the loop with the remaining bytes.
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) rest.remove_prefix(static_cast<size_t>(n));
    }
    if (fd >= 0 && ::close(fd) != 0) written = false;
    if (!written) {
        // Warns once per run of failures; the next success arms the warning again.
        if (!warnedWrite)
            engine::log::Warning(Tag() + " cannot write " + settings.file.string() +
                                 "; keeping records in memory");
        warnedWrite = true;
        return false;
    }
    warnedWrite = false;
    size = FileSize(settings.file);
    return true;
}

// The waiting lines go out together in their original order, and stay queued if the file still
// refuses them.
void JsonLinesOutbox::State::FlushUnwritten() {
    if (unwritten.empty()) return;
    if (WriteLines(unwritten)) unwritten.clear();
}

// Changes no state: the caller applies the returned end and line count through Acknowledge. With
// the cursor at 100 and lines of 60 and 90 bytes, end becomes 160 and then 250, and lines becomes
// 2.
JsonLinesOutbox::State::Batch JsonLinesOutbox::State::ReadBatch() const {
    Batch batch;
    batch.end = cursor;
    std::string chunk;
    if (onDisk()) {
        std::ifstream in(settings.file, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(cursor));
        chunk.resize(static_cast<size_t>(std::min<uint64_t>(size - cursor, kMaxBatchBytes)));
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        // Cut to what was really read, so that a short read leaves no zero bytes to be parsed.
        chunk.resize(static_cast<size_t>(in.gcount()));
    } else {
        chunk = memory.substr(static_cast<size_t>(cursor), kMaxBatchBytes);
    }
    size_t at = 0;
    // Only valid records count towards batchSize, and a batchSize of 0 is taken as 1. A last line
    // cut off by the byte limit has no newline in the chunk and waits for the next batch.
    while (batch.records.size() < std::max<size_t>(1, settings.batchSize)) {
        size_t newline = chunk.find('\n', at);
        if (newline == std::string::npos) {
            // A single line larger than a whole batch cannot be sent: step over it.
            if (at == 0 && chunk.size() == kMaxBatchBytes) {
                engine::log::Warning(Tag() + " skips a record over " + std::to_string(kMaxBatchBytes) +
                                     " bytes");
                // No newline was passed, so lines stays 0. The rest of the long line is met by a
                // later read, which counts its newline.
                batch.end = cursor + chunk.size();
            }
            break;
        }
        const size_t start = at;
        std::string line = chunk.substr(start, newline - start);
        at = newline + 1;
        batch.end = cursor + at;
        // Blank and damaged lines count too, because pending was increased for each newline.
        ++batch.lines;
        if (line.empty()) continue;
        // With exceptions turned off, bad JSON gives a discarded value, so one bad line does not
        // stop the batch.
        auto record = nlohmann::json::parse(line, nullptr, false);
        if (record.is_discarded()) {
            engine::log::Warning(Tag() + " skips a damaged record at byte " + std::to_string(cursor + start));
            continue;
        }
        batch.records.push_back(std::move(record));
    }
    return batch;
}

void JsonLinesOutbox::State::Acknowledge(const Batch& batch) {
    cursor = batch.end;
    // The subtraction is clamped so that the unsigned count cannot wrap below 0.
    pending -= std::min(pending, batch.lines);
    uploaded += batch.records.size();
    failures = 0;
    // A backlog goes out without waiting for the interval. With 250 records and a batchSize of
    // 100, batches of 100, 100 and 50 follow one another, and only then does the interval apply.
    nextAttempt = lastNow + (pending > 0 ? 0 : settings.uploadIntervalSeconds);
    if (!onDisk()) {
        // The sent part is removed from the front, so what remains starts at offset 0 again. Lines
        // appended during the upload sit behind it and are kept.
        memory.erase(0, static_cast<size_t>(cursor));
        size = memory.size();
        cursor = 0;
        return;
    }
    if (cursor == size && size > kCompactBytes && unwritten.empty()) {
        // Truncated before the cursor moves back: a crash between the two leaves a cursor past the
        // end, which reads as "upload everything" - duplicates at worst, never a loss.
        std::ofstream(settings.file, std::ios::binary | std::ios::trunc);
        size = FileSize(settings.file);
        cursor = 0;
    }
    WriteCursor();
}

void JsonLinesOutbox::State::Fail(const std::string& why, size_t records) {
    ++failures;
    // With a base of 2 and a maximum of 300, the delays are 2, 4, 8 and so on to 256 at the eighth
    // failure; the ninth gives 512, cut to 300. The exponent stops at 30 however long the failures
    // last.
    double delay = settings.retryBaseSeconds * std::pow(2.0, std::min(failures - 1, 30));
    delay = std::min(delay, settings.retryMaxSeconds);
    nextAttempt = lastNow + delay;
    engine::log::Info(Tag() + " upload of " + std::to_string(records) + " records failed (" + why +
                      "); kept, next try in " + std::to_string(static_cast<int>(std::ceil(delay))) + " s");
}

JsonLinesOutbox::JsonLinesOutbox(OutboxSettings settings, HttpClient* http)
    : state_(std::make_shared<State>()) {
    state_->settings = std::move(settings);
    state_->http = http;
    state_->Open();
}

JsonLinesOutbox::~JsonLinesOutbox() = default;

void JsonLinesOutbox::Append(const nlohmann::json& record) {
    // Compact output escapes newlines inside strings, so a record is exactly one line. Invalid
    // UTF-8 is replaced instead of throwing.
    std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    ++state_->pending;
    // While older lines wait, a new one joins them instead of going straight to the file, which
    // keeps the records in order.
    if (!state_->unwritten.empty() || !state_->WriteLines(line)) state_->unwritten += line;
}

void JsonLinesOutbox::Poll(double now) {
    State& s = *state_;
    s.lastNow = now;
    // Done before any early return, so refused lines are retried even without a collector or while
    // an upload is running.
    s.FlushUnwritten();
    if (!s.http || s.settings.collectorUrl.empty() || s.uploading || now < s.nextAttempt) return;
    if (s.cursor >= s.size) return;
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) return;
    State::Batch batch = s.ReadBatch();
    // No complete line could be read and nothing was stepped over, so a later Poll tries again.
    if (batch.lines == 0 && batch.end == s.cursor) return;
    if (batch.records.empty()) {  // only damaged lines: step over them
        s.Acknowledge(batch);
        return;
    }
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = s.settings.collectorUrl;
    request.headers = {{"Content-Type", "application/json"}};
    request.body = nlohmann::json{{"stream", s.settings.stream}, {"records", batch.records}}.dump();
    request.timeoutSeconds = s.settings.timeoutSeconds;
    // Set before Send, so a callback run inside Send would still leave it cleared.
    s.uploading = true;
    // An answer that arrives after the outbox is gone is dropped. The stored cursor has not moved,
    // so a later run sends those records from the file again.
    std::weak_ptr<State> weak = state_;
    s.http->Send(std::move(request), [weak, batch](const HttpResponse& response) {
        auto state = weak.lock();
        if (!state) return;
        state->uploading = false;
        if (response.ok())
            state->Acknowledge(batch);
        else
            state->Fail(response.transferred() ? "HTTP " + std::to_string(response.status) : response.error,
                        batch.records.size());
    });
}

size_t JsonLinesOutbox::pendingCount() const {
    return state_->pending;
}
// Skipped lines are not included, so this can grow by less than pendingCount falls.
size_t JsonLinesOutbox::uploadedCount() const {
    return state_->uploaded;
}
uint64_t JsonLinesOutbox::cursor() const {
    return state_->cursor;
}
bool JsonLinesOutbox::uploading() const {
    return state_->uploading;
}
int JsonLinesOutbox::consecutiveFailures() const {
    return state_->failures;
}
double JsonLinesOutbox::nextAttemptTime() const {
    return state_->nextAttempt;
}
const OutboxSettings& JsonLinesOutbox::settings() const {
    return state_->settings;
}

}  // namespace sdk
