// PopupMySongs: "My songs", the saved takes newest first, one row each (template "UI/itemSong",
// under "listSongs/rows", which a drag scrolls): its name in a text field and its length
// ("field_name", "txt_info"), play or stop ("bt_play"), rename ("bt_rename": the name becomes
// editable, enter or a tap elsewhere keeps it), copy its mix code ("bt_copy") and delete it with its
// files ("bt_delete"). A song whose file has gone is marked missing and cannot be played. Rows
// are made as the list grows and reused.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioVoiceHandle.h"
#include "game/ui/BaseUI.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class VerticalDragScroll;

class PopupMySongs : public engine::ComponentT<PopupMySongs, BaseUI> {
  public:
    static constexpr const char* kRowTemplate = "UI/itemSong";
    static constexpr float kRowHeight = 230;

    PopupMySongs() = default;
    PopupMySongs(const PopupMySongs& other) : ComponentT(other) {}

    static void Open();

    // Row r shows entry EntryIndex(r) of the library (newest first).
    void OnClickPlay(int row);
    void OnClickRename(int row);
    void OnClickCopy(int row);
    void OnClickDelete(int row);
    void Close();

    void GetAllComponents() override;
    void SetUIEvents() override;
    void OnShown() override;
    void OnHidden() override;

  private:
    void Rebuild();
    void OnNameTyped(int row, const std::string& typed);
    // The release that ends a drag through the list is no tap on the row it ends over.
    bool Dragged() const;
    engine::GameObject* EnsureRow(int row);
    int EntryIndex(int row) const;
    void StopPlaying();

    engine::Transform* trList_ = nullptr;  // the rows' parent, inside the scrolled viewport
    VerticalDragScroll* scroll_ = nullptr;
    engine::GameObject* goEmpty_ = nullptr;
    std::vector<engine::GameObject*> rows_;
    engine::AudioVoiceHandle playing_;
    int playingRow_ = -1;
};

}  // namespace game
