#include "engine/platform/SettingsStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int kSchemaVersion = 1;
// Only another process holding the file could make us wait; a short stall beats a lost write.
constexpr int kBusyTimeoutMs = 200;
const char* const kSidecarSuffixes[] = {"-wal", "-shm", "-journal"};

void Log(const std::string& message) {
    log::Warning("SETTINGS: " + message);
}

// Why a store could not be opened. Only a file that SQLite reads and finds not to be a store of ours
// is damage to set aside; one that is locked, sits on a full or read-only disk, or that we may not
// open (permissions, another user's file) is healthy and must stay where it is.
struct Failure {
    std::string reason;
    int code = SQLITE_OK;
    bool damaged() const { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_FORMAT; }
};

// SQLite's URI form of a path: '%', '?' and '#' would otherwise be read as syntax.
std::string UriOf(const fs::path& path, const char* query) {
    std::string uri = "file:";
    for (char c : path.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

// A prepared statement that finalizes itself.
class Statement {
  public:
    Statement() = default;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(Statement&& other) noexcept : stmt_(std::exchange(other.stmt_, nullptr)) {}
    Statement& operator=(Statement&& other) noexcept {
        std::swap(stmt_, other.stmt_);
        return *this;
    }
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

fs::path FreeDamagedName(const fs::path& path) {
    const std::string base = ".damaged-" + UtcStamp();
    fs::path candidate = WithSuffix(path, base);
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec); ++n)
        candidate = WithSuffix(path, base + "-" + std::to_string(n));
    return candidate;
}

}  // namespace

namespace detail {

struct SettingsDatabase {
    sqlite3* handle = nullptr;
    bool persistent = true;
    Statement upsert, remove, removeAll;

    ~SettingsDatabase() {
        upsert = {};
        remove = {};
        removeAll = {};
        sqlite3_close(handle);
    }

    bool Fail(Failure& problem, std::string reason = {}, int code = 0) const {
        problem.code = code ? code : (handle ? sqlite3_errcode(handle) & 0xff : SQLITE_NOMEM);
        problem.reason = !reason.empty() ? reason : handle ? sqlite3_errmsg(handle) : "out of memory";
        return false;
    }

    bool Exec(const char* sql, Failure& problem) {
        char* message = nullptr;
        if (sqlite3_exec(handle, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
        Fail(problem, message ? message : "");
        sqlite3_free(message);
        return false;
    }

    // Runs a query and hands back its first column, row by row, as text.
    bool Column(const char* sql, std::vector<std::string>& rows, Failure& problem) {
        Statement stmt(handle, sql);
        if (!stmt) return Fail(problem);
        int rc;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
            rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        if (rc != SQLITE_DONE) return Fail(problem);
        return true;
    }

    // Only once the file is known to be ours, since switching to WAL rewrites its header. Settings
    // are written rarely, so every commit is checkpointed into the main file at once: a backup or a
    // copy that takes settings.db alone still holds every setting.
    bool Configure(Failure& problem) {
        std::vector<std::string> mode;
        if (!Column("PRAGMA journal_mode=WAL", mode, problem) || !Exec("PRAGMA synchronous=FULL", problem))
            return false;
        sqlite3_wal_autocheckpoint(handle, 1);
        return true;
    }

    bool CheckIntegrity(Failure& problem) {
        std::vector<std::string> result;
        if (!Column("PRAGMA quick_check", result, problem)) return false;
        if (result.size() == 1 && result[0] == "ok") return true;
        return Fail(problem,
                    result.empty() ? "integrity check gave no answer" : "integrity check: " + result[0],
                    SQLITE_CORRUPT);
    }

    // Sets `empty` for a file with no tables yet; fails for tables that are not ours.
    bool CheckSchema(bool& empty, Failure& problem) {
        std::vector<std::string> tables, version, columns;
        if (!Column("SELECT name FROM sqlite_schema WHERE type='table' AND name NOT LIKE 'sqlite_%'", tables,
                    problem) ||
            !Column("PRAGMA user_version", version, problem))
            return false;
        empty = tables.empty() && version.at(0) == "0";
        if (empty) return true;
        if (!Column("SELECT name FROM pragma_table_info('settings') ORDER BY cid", columns, problem))
            return false;
        const bool ours = tables == std::vector<std::string>{"settings"} &&
                          version.at(0) == std::to_string(kSchemaVersion) &&
                          columns == std::vector<std::string>{"key", "value"};
        return ours || Fail(problem, "unexpected tables or schema version", SQLITE_CORRUPT);
    }

    bool CreateSchema(Failure& problem) {
        const std::string sql =
            "BEGIN; CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
            "PRAGMA user_version=" +
            std::to_string(kSchemaVersion) + "; COMMIT;";
        return Exec(sql.c_str(), problem);
    }

    bool Load(std::map<std::string, SettingValue, std::less<>>& entries, Failure& problem) {
        Statement stmt(handle, "SELECT key, value FROM settings");
        if (!stmt) return Fail(problem);
        int rc;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            sqlite3_stmt* row = stmt.get();
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
            if (!keyText) continue;
            std::string key(keyText, sqlite3_column_bytes(row, 0));
            switch (sqlite3_column_type(row, 1)) {
                case SQLITE_INTEGER:
                    entries[key] = int64_t{sqlite3_column_int64(row, 1)};
                    break;
                case SQLITE_FLOAT:
                    entries[key] = sqlite3_column_double(row, 1);
                    break;
                case SQLITE_TEXT:
                    entries[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(row, 1)),
                                               sqlite3_column_bytes(row, 1));
                    break;
                default:
                    Log("ignored key '" + key + "': its value is neither a number nor a text");
                    break;
            }
        }
        if (rc != SQLITE_DONE) return Fail(problem);
        return true;
    }

    bool Prepare(Failure& problem) {
        upsert = Statement(handle,
                           "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                           "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
        remove = Statement(handle, "DELETE FROM settings WHERE key = ?1");
        removeAll = Statement(handle, "DELETE FROM settings");
        return (upsert && remove && removeAll) || Fail(problem);
    }

    // Steps a one-shot write and leaves the statement ready for its next use.
    bool Run(sqlite3_stmt* stmt, Failure& problem) {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) Fail(problem);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE;
    }
};

}  // namespace detail

namespace {

using detail::SettingsDatabase;
using Entries = std::map<std::string, SettingValue, std::less<>>;

// On failure `entries` keeps whatever could be read, so a healthy store on a disk that refuses
// writes still shows the player's settings.
std::unique_ptr<SettingsDatabase> OpenDatabase(const std::string& location, Entries& entries,
                                               Failure& problem) {
    auto db = std::make_unique<SettingsDatabase>();
    if (sqlite3_open_v2(location.c_str(), &db->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        db->Fail(problem);
        return nullptr;
    }
    entries.clear();
    // SQLite opens a file it may not write read-only without a word; writes would then fail one by one.
    if (location != ":memory:" && sqlite3_db_readonly(db->handle, "main") == 1) {
        db->Fail(problem, "the file is read-only to us", SQLITE_READONLY);
        return nullptr;
    }
    sqlite3_busy_timeout(db->handle, kBusyTimeoutMs);
    bool empty = false;
    if (db->CheckIntegrity(problem) && db->CheckSchema(empty, problem) &&
        (empty || db->Load(entries, problem)) && db->Configure(problem) &&
        (!empty || db->CreateSchema(problem)) && db->Prepare(problem))
        return db;
    return nullptr;
}

// For a store we may read but not write (a read-only folder, a file that is not ours): its values,
// read without touching the disk. A plain read-only open also sees a write-ahead log beside it; when
// even that needs a write (no shared-memory file can be made), the file alone is read as immutable.
bool ReadOnly(const fs::path& path, Entries& entries, Failure& problem) {
    for (const char* query : {"mode=ro", "immutable=1"}) {
        auto db = std::make_unique<SettingsDatabase>();
        entries.clear();
        bool empty = false;
        if (sqlite3_open_v2(UriOf(path, query).c_str(), &db->handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                            nullptr) == SQLITE_OK &&
            db->CheckSchema(empty, problem) && (empty || db->Load(entries, problem)))
            return true;
        if (!db->handle) db->Fail(problem);
    }
    entries.clear();
    return false;
}

// A new store is built beside its place and renamed into it whole, so that a run killed while
// creating it never leaves an empty settings.db behind: an empty one is always a sign of outside harm.
void CreateWhole(const fs::path& path) {
    std::error_code ec;
    if (fs::exists(path, ec) || ec) return;
    fs::path temp = path;
    temp += ".new-" + std::to_string(::getpid());
    fs::remove(temp, ec);
    {
        Entries none;
        Failure problem;
        if (!OpenDatabase(temp.string(), none, problem)) {
            fs::remove(temp, ec);
            return;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) fs::remove(temp, ec);
}

// Moves the store and its journal files out of the way together: an old write-ahead log left
// beside a fresh file would be replayed into it.
bool SetAside(const fs::path& path, fs::path& aside, std::string& problem) {
    aside = FreeDamagedName(path);
    std::error_code ec;
    if (fs::exists(path, ec)) {
        fs::rename(path, aside, ec);
        if (ec) return problem = ec.message(), false;
    }
    for (const char* suffix : kSidecarSuffixes) {
        const fs::path sidecar = WithSuffix(path, suffix);
        if (!fs::exists(sidecar, ec)) continue;
        fs::rename(sidecar, WithSuffix(aside, suffix), ec);
        if (ec) fs::remove(sidecar, ec);
    }
    return true;
}

}  // namespace

SettingsStore::SettingsStore() = default;
SettingsStore::~SettingsStore() = default;

bool SettingsStore::Open(const fs::path& path) {
    Close();
    path_ = path;
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);

    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec)
        Log(path.string() + " is empty (0 bytes); starting with no settings");
    CreateWhole(path);

    Failure problem;
    db_ = OpenDatabase(path.string(), entries_, problem);
    // A folder standing where the file should be is no store of ours either.
    const bool inTheWay =
        problem.code == SQLITE_CANTOPEN && fs::exists(path, ec) && !fs::is_regular_file(path, ec);
    if (!db_ && (problem.damaged() || inTheWay)) {
        entries_.clear();
        fs::path aside;
        std::string renameProblem;
        if (SetAside(path, aside, renameProblem)) {
            Log("damaged store set aside as " + aside.string() + "; starting empty (" + problem.reason + ")");
            db_ = OpenDatabase(path.string(), entries_, problem);
        } else {
            problem.reason += "; it could not be moved aside: " + renameProblem;
        }
    }
    if (db_) return true;

    Entries readable;
    Failure readProblem;
    if (!problem.damaged() && !inTheWay && fs::is_regular_file(path, ec) &&
        ReadOnly(path, readable, readProblem)) {
        Log(path.string() + " cannot be written (" + problem.reason +
            "); its settings are read only, and changes last only for this run");
    } else {
        Log("cannot keep settings in " + path.string() + " (" + problem.reason +
            "); changes last only for this run");
        readable = std::move(entries_);
    }
    db_ = OpenDatabase(":memory:", entries_, problem);
    if (db_) db_->persistent = false;
    entries_ = std::move(readable);
    return false;
}

void SettingsStore::Close() {
    db_.reset();
    entries_.clear();
}

bool SettingsStore::isOpen() const {
    return db_ != nullptr;
}
bool SettingsStore::isPersistent() const {
    return db_ && db_->persistent;
}

const SettingValue* SettingsStore::Find(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

int64_t SettingsStore::GetInt(std::string_view key, int64_t defaultValue) const {
    const SettingValue* value = Find(key);
    if (!value) return defaultValue;
    if (auto* i = std::get_if<int64_t>(value)) return *i;
    if (auto* f = std::get_if<double>(value)) {
        // 2^63 as a double; anything at or past it does not fit.
        constexpr double kLimit = 9223372036854775808.0;
        if (std::trunc(*f) == *f && *f >= -kLimit && *f < kLimit) return static_cast<int64_t>(*f);
    }
    return defaultValue;
}

double SettingsStore::GetFloat(std::string_view key, double defaultValue) const {
    const SettingValue* value = Find(key);
    if (!value) return defaultValue;
    if (auto* f = std::get_if<double>(value)) return *f;
    if (auto* i = std::get_if<int64_t>(value)) return static_cast<double>(*i);
    return defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const SettingValue* value = Find(key);
    if (auto* s = value ? std::get_if<std::string>(value) : nullptr) return *s;
    return std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int64_t value) {
    Write(key, value);
}
void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Write(key, std::string(value));
}

void SettingsStore::SetFloat(std::string_view key, double value) {
    // SQLite stores NaN as NULL, so it would not survive a restart.
    if (std::isnan(value)) {
        Log("refused to store NaN for '" + std::string(key) + "'; the key keeps its value");
        return;
    }
    Write(key, value);
}

void SettingsStore::Write(std::string_view key, SettingValue value) {
    if (!db_) {
        entries_.insert_or_assign(std::string(key), std::move(value));
        return;
    }
    sqlite3_stmt* stmt = db_->upsert.get();
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (auto* i = std::get_if<int64_t>(&value)) sqlite3_bind_int64(stmt, 2, *i);
    if (auto* f = std::get_if<double>(&value)) sqlite3_bind_double(stmt, 2, *f);
    if (auto* s = std::get_if<std::string>(&value))
        sqlite3_bind_text(stmt, 2, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    Failure problem;
    if (!db_->Run(stmt, problem))
        Log("could not save '" + std::string(key) + "' (" + problem.reason +
            "); the new value holds for this run only");
    entries_.insert_or_assign(std::string(key), std::move(value));
}

bool SettingsStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    entries_.erase(it);
    if (!db_) return;
    sqlite3_stmt* stmt = db_->remove.get();
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    Failure problem;
    if (!db_->Run(stmt, problem))
        Log("could not delete '" + std::string(key) + "' (" + problem.reason +
            "); it stays gone for this run only");
}

void SettingsStore::DeleteAll() {
    entries_.clear();
    Failure problem;
    if (db_ && !db_->Run(db_->removeAll.get(), problem))
        Log("could not delete all keys (" + problem.reason + "); they stay gone for this run only");
}

std::vector<std::string> SettingsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& [key, value] : entries_) keys.push_back(key);
    return keys;
}

}  // namespace engine
