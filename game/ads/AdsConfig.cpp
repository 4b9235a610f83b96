/*
 * Reads the ad section of the configuration, checks it and keeps it for lookup by network, format
 * and placement. LoadFrom finds the section and gives Load a way to name the file behind each
 * path; Load has a SectionReader check the keys and rows into a fresh Data, which replaces the
 * shared one only when all of it is valid. A fault throws a ContentError with the file and the
 * JSON path. GetIdAds then looks units up by their three-part key.
 */
#include "game/ads/AdsConfig.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/platform/AppConfig.h"
#include "game/core/EnumText.h"

namespace game {
namespace {

using nlohmann::json;

// The cast matters: the cctype functions expect an unsigned char value, and passing a negative
// char is undefined behaviour. The size test refuses text that is too short or too long before any
// character is looked at.
bool AllOf(std::string_view text, size_t count, int (*accept)(int)) {
    return text.size() == count && std::all_of(text.begin(), text.end(), [accept](char c) {
               return accept(static_cast<unsigned char>(c)) != 0;
           });
}

int IsLowerHex(int c) {
    return std::isdigit(c) || (c >= 'a' && c <= 'f');
}
int IsDigit(int c) {
    return std::isdigit(c);
}
int IsKeyChar(int c) {
    return std::isalnum(c) || c == '-' || c == '_';
}

// "ca-app-pub-<16 digits><separator><10 digits>", AdMob's published form of app and unit ids.
bool IsAdmobId(const std::string& id, char separator) {
    constexpr std::string_view prefix = "ca-app-pub-";
    // The full length, 11 + 16 + 1 + 10 = 38, is checked first, so the substrings and rest[16]
    // below stay in range.
    if (id.size() != prefix.size() + 16 + 1 + 10 || id.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string_view rest = std::string_view(id).substr(prefix.size());
    return AllOf(rest.substr(0, 16), 16, IsDigit) && rest[16] == separator &&
           AllOf(rest.substr(17), 10, IsDigit);
}

class SectionReader {
  public:
    // `fileOf` names the file that supplied the value at a path: the packaged one or an override.
    explicit SectionReader(std::function<std::string(const std::string&)> fileOf)
        : fileOf_(std::move(fileOf)) {}

    // Fails in turn on a missing key, a value that is not a string and a string that `valid`
    // refuses; the path in the error shows the place, such as /ads/AdsKeyAndroid/0/id.
    std::string Text(const json& section, const std::string& key, const std::string& path,
                     bool (*valid)(const std::string&), const char* expected) const {
        const std::string at = path + "/" + key;
        if (!section.contains(key)) throw Fault(at, std::string("missing; expected ") + expected);
        const json& value = section[key];
        if (!value.is_string())
            throw Fault(at, std::string("wrong type (") + value.type_name() + "); expected " + expected);
        std::string text = value.get<std::string>();
        if (!valid(text)) throw Fault(at, "'" + text + "' is not " + expected);
        return text;
    }

    AdsConfig::Table Rows(const json& section, const std::string& key) const {
        AdsConfig::Table table;
        const std::string at = "/ads/" + key;
        // A missing list is allowed and gives an empty table, while keys read through Text must be
        // present.
        if (!section.contains(key)) return table;
        const json& rows = section[key];
        if (!rows.is_array()) throw Fault(at, "expected a list of rows {network, format, placement, id}");
        for (size_t i = 0; i < rows.size(); ++i) AddRow(table, rows[i], at + "/" + std::to_string(i));
        return table;
    }

  private:
    void AddRow(AdsConfig::Table& table, const json& row, const std::string& at) const {
        if (!row.is_object()) throw Fault(at, "expected a row {network, format, placement, id}");
        const auto network = Name<AdsNetwork>(row, "network", at);
        const auto type = Name<AdsType>(row, "format", at);
        const auto variant = Name<AdditionAdsType>(row, "placement", at);
        // Applovin rows carry MAX ids; a row of any other network is checked against the AdMob
        // form.
        const bool max = network == AdsNetwork::Applovin;
        std::string id = Text(row, "id", at, max ? &AdsConfig::IsMaxUnitId : &AdsConfig::IsAdmobUnitId,
                              max ? "a MAX unit id of 16 lower-case hexadecimal digits"
                                  : "an AdMob unit id ca-app-pub-<16 digits>/<10 digits>");
        // emplace leaves an existing key alone and reports false, so a duplicate row is an error
        // instead of silently losing one of the two ids.
        if (!table.emplace(AdsConfig::Key{network, type, variant}, std::move(id)).second)
            throw Fault(at, "a second row for " + EnumToString(network) + "/" + EnumToString(type) + "/" +
                                EnumToString(variant));
    }

    // Turns the text of an enum field into its value: "General" as placement gives
    // AdditionAdsType::General. An unknown name throws and does not fall back to a default.
    template <class E>
    E Name(const json& row, const char* key, const std::string& at) const {
        const std::string path = at + "/" + key;
        if (!row.contains(key))
            throw Fault(path, std::string("missing; expected a ") + std::string(EnumTypeName<E>()) + " name");
        if (!row[key].is_string())
            throw Fault(path, std::string("wrong type (") + row[key].type_name() + "); expected a " +
                                  std::string(EnumTypeName<E>()) + " name");
        const std::string text = row[key].get<std::string>();
        if (auto value = EnumFromName<E>(text)) return *value;
        throw Fault(path, "'" + text + "' is not a " + std::string(EnumTypeName<E>()) + " name");
    }

    engine::ContentError Fault(const std::string& path, const std::string& message) const {
        return engine::ContentError::AtPath(fileOf_(path), path, message);
    }

    std::function<std::string(const std::string&)> fileOf_;
};

}  // namespace

// A static inside the function is built on first use, so the data can be read before any Load and
// is then in its default state.
AdsConfig::Data& AdsConfig::data() {
    static Data d;
    return d;
}

std::optional<std::string> AdsConfig::GetIdAds(AdsNetwork network, AdsType type, AdditionAdsType variant) {
    const Table& table = AdsKeyAndroid();
    auto it = table.find({network, type, variant});
    if (it == table.end()) return std::nullopt;
    return it->second;
}

// For a section that comes from a single file: each path is answered with the same name.
void AdsConfig::Load(const nlohmann::json& ads, const std::string& file) {
    Load(ads, [file](const std::string&) { return file; });
}

void AdsConfig::Load(const nlohmann::json& ads,
                     const std::function<std::string(const std::string&)>& fileOf) {
    // Filled on the side: if a check throws, the data loaded before stays whole. A null section
    // passes with nothing read and so clears earlier ids.
    Data fresh;
    if (!ads.is_null()) {
        if (!ads.is_object())
            throw engine::ContentError::AtPath(fileOf("/ads"), "/ads", "expected an object");
        SectionReader reader(fileOf);
        fresh.maxSdkKey = reader.Text(ads, "maxSdkKey", "/ads", &IsMaxSdkKey,
                                      "a MAX SDK key of 86 letters, digits, '-' and '_'");
        fresh.admobAppIdAndroid = reader.Text(ads, "admobAppIdAndroid", "/ads", &IsAdmobAppId,
                                              "an AdMob app id ca-app-pub-<16 digits>~<10 digits>");
        fresh.admobAppIdIOS = reader.Text(ads, "admobAppIdIOS", "/ads", &IsAdmobAppId,
                                          "an AdMob app id ca-app-pub-<16 digits>~<10 digits>");
        fresh.android = reader.Rows(ads, "AdsKeyAndroid");
        fresh.ios = reader.Rows(ads, "AdsKeyIOS");
    }
    data() = std::move(fresh);
}

void AdsConfig::LoadFrom(const engine::AppConfig& config) {
    const nlohmann::json* ads = config.Find("/ads");
    if (!ads) engine::log::Info("ADS: the configuration has no \"ads\" section; no ad unit is known");
    // The lambda holds config by reference and is used only while Load runs, since the reader that
    // keeps it is local to Load.
    Load(ads ? *ads : nlohmann::json(), [&config](const std::string& path) {
        const std::string file = config.FileOf(path);
        // When FileOf has no name for the path, the error names kConfigFile.
        return file.empty() ? std::string(kConfigFile) : file;
    });
}

// Exactly 16 characters, and upper-case digits are refused: ABCDEF0123456789 fails where
// abcdef0123456789 passes.
bool AdsConfig::IsMaxUnitId(const std::string& id) {
    return AllOf(id, 16, IsLowerHex);
}
bool AdsConfig::IsAdmobUnitId(const std::string& id) {
    return IsAdmobId(id, '/');
}
bool AdsConfig::IsAdmobAppId(const std::string& id) {
    return IsAdmobId(id, '~');
}
bool AdsConfig::IsMaxSdkKey(const std::string& key) {
    return AllOf(key, 86, IsKeyChar);
}

}  // namespace game
