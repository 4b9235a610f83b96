// PopupMySongs: "My songs", the saved takes newest first, one row each (template "UI/itemSong",
// under "listSongs"): its name and length ("txt_name", "txt_info"), play or stop ("bt_play"),
// copy its mix code ("bt_copy") and delete it with its files ("bt_delete"). A song whose file has
// gone is marked missing and cannot be played. Rows are made once and reused.
#pragma once

#include <vector>

#include "engine/audio/AudioVoiceHandle.h"
#include "game/ui/BaseUI.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class PopupMySongs : public engine::ComponentT<PopupMySongs, BaseUI> {
public:
    static constexpr const char* kRowTemplate = "UI/itemSong";
    static constexpr int kMaxRows = 7;
    static constexpr float kRowHeight = 190;

    PopupMySongs() = default;
    PopupMySongs(const PopupMySongs& other) : ComponentT(other) {}

    static void Open();

    // Row r shows entry EntryIndex(r) of the library (newest first).
    void OnClickPlay(int row);
    void OnClickCopy(int row);
    void OnClickDelete(int row);
    void Close();

    void GetAllComponents() override;
    void SetUIEvents() override;
    void OnShown() override;
    void OnHidden() override;

private:
    void Rebuild();
    engine::GameObject* EnsureRow(int row);
    int EntryIndex(int row) const;
    void StopPlaying();

    engine::Transform* trList_ = nullptr;
    engine::GameObject* goEmpty_ = nullptr;
    std::vector<engine::GameObject*> rows_;
    engine::AudioVoiceHandle playing_;
    int playingRow_ = -1;
};

}  // namespace game
