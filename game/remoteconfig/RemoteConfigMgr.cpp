/*
 * Registers the built-in defaults with the remote configuration service and answers typed reads
 * from it. Construction loads the defaults, a fetch may later activate newer values, and each read
 * asks the service again, so an activated value shows at the next read. The typed readers share
 * ReadOrDefault and differ only in the conversion they pass. The version-bound switches at the end
 * are built on those reads.
 */
#include "game/remoteconfig/RemoteConfigMgr.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AppConfig.h"
#include "engine/platform/Application.h"
#include "game/core/GameMgr.h"
#include "game/core/GameServices.h"

namespace game {
namespace {

// The remote value of `key` read by `read`; on an error of that read, the built-in default.
template <class T, class Reader>
T ReadOrDefault(const sdk::RemoteConfigService& service, FirebaseRemoteKey key, const char* kind,
                Reader read) {
    const auto& table = dictKeysFirebaseConfig();
    auto entry = table.find(key);
    if (entry == table.end()) {
        engine::log::Info("REMOTE: no remote key for FirebaseRemoteKey " +
                          std::to_string(static_cast<int>(key)));
        // Without a row there is no remote key to ask for and no default to fall back on, so the
        // empty value of the type is all that is left.
        return T{};
    }
    const RemoteKeyEntry& e = entry->second;
    // A key the service has no value for falls through to the default silently; a value that fails
    // the conversion is logged first.
    if (std::optional<sdk::RemoteValue> value = service.GetValue(e.remoteKey)) {
        if (std::optional<T> result = read(*value)) return *result;
        engine::log::Info("REMOTE: \"" + e.remoteKey + "\" cannot be read as " + kind + " (\"" +
                          sdk::RemoteText(*value) + "\"); its default is used");
    }
    // The default goes through the same reader as the remote value, so a default that does not fit
    // the requested kind ends as T{}.
    return read(e.defaultValue).value_or(T{});
}

}  // namespace

// Reads the service from gameMgr, which must therefore be non-null and have its services ready
// before this manager is built.
RemoteConfigMgr::RemoteConfigMgr(GameMgr* gameMgr)
    : RemoteConfigMgr(gameMgr, gameMgr->services().remoteConfig) {}

// The service must not be null, since LoadDefaultConfig dereferences it at once. self_ holds the
// address of this object, which stays right because the class cannot be copied.
RemoteConfigMgr::RemoteConfigMgr(GameMgr* gameMgr, std::shared_ptr<sdk::RemoteConfigService> service)
    : gameMgr(gameMgr), service_(std::move(service)), self_(std::make_shared<RemoteConfigMgr*>(this)) {
    LoadDefaultConfig();
}

RemoteConfigMgr::~RemoteConfigMgr() = default;

void RemoteConfigMgr::LoadDefaultConfig() {
    Android_config = ModelConfigGameServer{};
    Ios_config = ModelConfigGameServer{};
    sdk::RemoteValues defaults;
    sdk::RemoteRanges ranges;
    for (const auto& [key, entry] : dictKeysFirebaseConfig()) {
        defaults.emplace(entry.remoteKey, entry.defaultValue);
        // Only bounded keys enter the range map; flags and texts are registered with a default
        // alone.
        if (entry.range) ranges.emplace(entry.remoteKey, *entry.range);
    }
    service_->SetRanges(std::move(ranges));
    service_->SetDefaults(std::move(defaults));
}

// The callback holds a weak pointer and its own copy of the task, which shares state with the one
// returned. If the manager is destroyed first, lock() gives null, FetchComplete is not run and the
// task stays incomplete.
RemoteFetchTask RemoteConfigMgr::FetchDataFirebaseAsync() {
    RemoteFetchTask task;
    std::weak_ptr<RemoteConfigMgr*> weak = self_;
    service_->FetchAsync(0, [weak, task](sdk::FetchStatus) {
        if (auto self = weak.lock()) (*self)->FetchComplete(task);
    });
    return task;
}

void RemoteConfigMgr::FetchComplete(RemoteFetchTask fetchTask) {
    sdk::FetchStatus status = service_->LastFetchStatus();
    // The && keeps Activate from running after an unsuccessful fetch, so the values in force stay.
    // The task still completes then, with activated false.
    bool activated = status == sdk::FetchStatus::Success && service_->Activate();
    fetchTask.Complete(status, activated);
}

bool RemoteConfigMgr::ReadBool(FirebaseRemoteKey key) const {
    return ReadOrDefault<bool>(*service_, key, "a boolean",
                               [](const sdk::RemoteValue& v) { return sdk::RemoteBool(v); });
}

// A number outside min and max counts as unreadable, which keeps the cast to int32_t in
// GetValueRemoteConfig from cutting it: 3000000000 read as int32_t logs a line and gives the
// default.
int64_t RemoteConfigMgr::ReadInteger(FirebaseRemoteKey key, int64_t min, int64_t max) const {
    return ReadOrDefault<int64_t>(*service_, key, "a whole number", [min, max](const sdk::RemoteValue& v) {
        std::optional<int64_t> n = sdk::RemoteLong(v);
        return n && *n >= min && *n <= max ? n : std::nullopt;
    });
}

double RemoteConfigMgr::ReadDouble(FirebaseRemoteKey key) const {
    return ReadOrDefault<double>(*service_, key, "a number",
                                 [](const sdk::RemoteValue& v) { return sdk::RemoteDouble(v); });
}

std::string RemoteConfigMgr::ReadText(FirebaseRemoteKey key) const {
    return ReadOrDefault<std::string>(*service_, key, "a text", [](const sdk::RemoteValue& v) {
        return std::optional(sdk::RemoteText(v));
    });
}

bool RemoteConfigMgr::IsOnForThisVersion(FirebaseRemoteKey flag, FirebaseRemoteKey versionKey) const {
    if (!GetValueRemoteConfig<bool>(flag)) return false;
    // Exact, case-sensitive: the switch applies to one published version; the empty default never matches.
    return GetValueRemoteConfig<std::string>(versionKey) == engine::Application::version();
}

bool RemoteConfigMgr::IsOffAfsByRemote() const {
    return IsOnForThisVersion(FirebaseRemoteKey::IsOffAds, FirebaseRemoteKey::VersionGameOffAds);
}

bool RemoteConfigMgr::IsUnlockAllItemByRemote() const {
    return IsOnForThisVersion(FirebaseRemoteKey::IsUnlockAllItem,
                              FirebaseRemoteKey::VersionGameUnlockAllItem);
}

// "Mode4,,Mode2" gives "Mode4", "" and "Mode2", and a trailing comma adds an empty last piece.
std::vector<std::string> RemoteConfigMgr::OffModesByRemote() const {
    std::vector<std::string> pieces;
    if (GetValueRemoteConfig<std::string>(FirebaseRemoteKey::VersionOffMode) !=
        engine::Application::version()) {
        return pieces;
    }
    std::string offMode = GetValueRemoteConfig<std::string>(FirebaseRemoteKey::OffMode);
    if (offMode.empty()) return pieces;
    size_t start = 0;
    for (size_t comma; (comma = offMode.find(',', start)) != std::string::npos; start = comma + 1) {
        pieces.push_back(offMode.substr(start, comma - start));
    }
    // The loop stops at the last comma, so the text after it, or the whole text when there is no
    // comma, is added here.
    pieces.push_back(offMode.substr(start));
    return pieces;
}

}  // namespace game
