// DesktopConsentService: the consent service on this machine, with its answers as settings.
//
// An update (answered at the next poll) fails with `updateError` when set; otherwise the status is
// Obtained when a choice was kept from an earlier run, else Required when `required` is set or the
// request's debug geography is the EEA and its test devices list this machine's `deviceId`, else
// NotRequired. A form loads after a successful update unless `loadError` is set. Showing it opens
// the in-game consent dialog, which the player's `choice` answers at a poll ("consent" or "decline";
// "pending" waits); the choice makes the status Obtained and is kept in the data folder.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/consent/ConsentDialogRecord.h"
#include "sdk/consent/ConsentService.h"

namespace engine {
class World;
}

namespace sdk {

struct DesktopConsentSettings {
    bool required = false;
    std::string deviceId;     // this machine's hashed id, 32 hexadecimal digits
    std::string updateError;  // empty: updates succeed
    std::string loadError;    // empty: forms load
    std::string choice = "consent";
    std::filesystem::path storeFile;  // empty: nothing kept
};

class DesktopConsentService final : public ConsentService {
  public:
    explicit DesktopConsentService(DesktopConsentSettings settings);
    ~DesktopConsentService() override;

    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, UpdateCallback done) override;
    void LoadForm(LoadCallback done) override;
    ConsentStatus Status() const override;

    // Main thread, once per frame: answers what is waiting.
    void Poll();
    void InstallOn(engine::World& world);

    // The player's answer from the in-game dialog, taken at the next poll ahead of `choice`.
    void Answer(const std::string& choice);

    DesktopConsentSettings& settings();
    // Every showing of the dialog, in order.
    std::vector<ConsentDialogRecord> dialogs() const;
    bool dialogOpen() const;

    static bool IsChoice(const std::string& text) { return text == "consent" || text == "decline"; }

  private:
    struct State;
    class Form;
    std::shared_ptr<State> state_;
};

}  // namespace sdk
