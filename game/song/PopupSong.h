// PopupSong: "Your song", shown when a take is finished. It plays the take back ("bt_play"),
// names it "<Theme> mix <date time>" in a text field the player may edit ("field_name"), saves it into the
// music folder as Ogg Vorbis and, with the switch "bt_wav" on (its child "on"), as WAV too ("bt_save"),
// copies the stage's mix code to the clipboard ("bt_copycode") and closes ("bt_close"). A failed save says
// why in a toast and keeps the popup and the take, so the player can try again. Encoding takes about a second
// per minute of take, so a window run saves on a worker thread (the popup waits, saying so); a headless run
// saves at once, in lockstep.
#pragma once

#include <future>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoiceHandle.h"
#include "game/song/SongSaver.h"
#include "game/song/SongTake.h"
#include "game/ui/BaseUI.h"

namespace engine {
class Button;
class GameObject;
class Text;
class TextField;
}  // namespace engine

namespace game {

class PopupSong : public engine::ComponentT<PopupSong, BaseUI> {
  public:
    PopupSong() = default;
    PopupSong(const PopupSong& other) : ComponentT(other) {}

    // Shows the popup over the stage with this take.
    static void Open(SongTake take);
    // The popup being shown, or null.
    static PopupSong* Shown();

    void SetTake(SongTake take);
    // Null when the popup holds no take.
    const SongTake* take() const { return take_.get(); }
    std::string title;
    bool saveWav = false;

    // The title field's text, confirmed.
    void OnTitleTyped(const std::string& typed);
    void OnClickPlay();
    void OnClickWav();
    // True when saved (the popup then closes); false when it failed or still runs (window runs).
    bool OnClickSave();
    bool saving() const { return saveJob_.valid(); }
    void OnClickCopyCode();
    void Close();

    void GetAllComponents() override;
    void SetUIEvents() override;
    void OnShown() override;
    void OnHidden() override;
    void Update() override;

  private:
    struct SaveResult {
        std::optional<SavedSong> saved;
        std::string error;
    };
    bool FinishSave(SaveResult result, bool closeWhenSaved = true);
    void StopPreview();
    void Refresh();

    // Shared with a save running on the worker, so a long take is never copied for it.
    std::shared_ptr<const SongTake> take_;
    engine::AudioClipPtr previewClip_;  // made at the first Play of the take
    engine::AudioVoiceHandle preview_;
    engine::TextField* fieldName_ = nullptr;
    engine::Text* txtInfo_ = nullptr;
    engine::Text* txtPlay_ = nullptr;
    engine::Text* txtSave_ = nullptr;
    engine::GameObject* goWavOn_ = nullptr;
    bool failedOnce_ = false;
    std::future<SaveResult> saveJob_;
};

}  // namespace game
