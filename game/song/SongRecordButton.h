// SongRecordButton: the record button of the gameplay screen ("bt_record"). A tap arms the
// recorder, a tap while armed disarms it, a tap while recording ends the take at the next
// boundary. Its child "dot" shows red while recording (blinking while armed), "txt_time" the
// running time, "txt_label" what a tap does. The finished take opens the "Your song" popup.
// A restart ends the take at its last boundary; leaving the game drops it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/song/SongRecorder.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class SongRecordButton : public engine::ComponentT<SongRecordButton> {
  public:
    SongRecordButton() = default;
    // A copy from the template starts with no recorder of its own.
    SongRecordButton(const SongRecordButton&) : SongRecordButton() {}
    ~SongRecordButton() override;

    // The button of the screen being shown, for the snapshot; null when none.
    static SongRecordButton* Current();
    SongRecorder* recorder() const { return recorder_.get(); }

    void OnClick();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void Refresh();
    void Hook(bool on);

    std::unique_ptr<SongRecorder> recorder_;
    engine::GameObject* goDot_ = nullptr;
    engine::Text* txtTime_ = nullptr;
    engine::Text* txtLabel_ = nullptr;
    std::vector<std::function<void()>> unhook_;
};

}  // namespace game
