/*
 * Shows the song library as a list of reusable rows and carries out the row buttons. The library
 * holds the data; the rows hold only their number, which EntryIndex turns into a library index at
 * the moment of use. Handlers that change something end in Rebuild, which redraws every row from
 * the library, so rows are not patched one by one. One voice plays at a time, remembered by its
 * handle and its row, and it is stopped before another starts, before a delete and when the popup
 * hides.
 */
#include "game/song/PopupMySongs.h"

#include <cstdio>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Clipboard.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "game/audition/VerticalDragScroll.h"
#include "game/core/GameMgr.h"
#include "game/song/SongLibrary.h"
#include "game/song/SongSaver.h"
#include "game/song/SongToast.h"
#include "game/ui/PopupMgr.h"
#include "game/ui/SimplePool.h"
#include "game/ui/TransformExtension.h"

namespace game {
namespace {

using VondelFramework::TransformExtension;

engine::Transform* Child(engine::Transform& root, const char* name) {
    return TransformExtension::FindTransformRecursive(&root, name);
}

void SetText(engine::Transform& root, const char* name, const std::string& text) {
    if (engine::Transform* t = Child(root, name))
        if (auto* label = t->gameObject().GetComponent<engine::Text>()) label->text = text;
}

// A missing object or one without a button is passed over silently, so a row template may leave
// buttons out.
void Bind(engine::Transform& root, const char* name, std::function<void()> action) {
    engine::Transform* t = Child(root, name);
    if (auto* button = t ? t->gameObject().GetComponent<engine::Button>() : nullptr)
        button->AddListener(std::move(action));
}

engine::TextField* NameField(engine::Transform& row) {
    engine::Transform* t = Child(row, "field_name");
    return t ? t->gameObject().GetComponent<engine::TextField>() : nullptr;
}

// Rounds to the nearest second before splitting: 89.6 becomes 90 and reads "1:30".
std::string Length(double seconds) {
    const int s = static_cast<int>(seconds + 0.5);
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
    return text;
}

}  // namespace

void PopupMySongs::Open() {
    GameMgr* root = GameMgr::instance;
    if (root && root->popupMgr) root->popupMgr->ShowPopup(UIName::PopupMySongs, CanvasType::CanvasPopupHome);
}

void PopupMySongs::GetAllComponents() {
    BaseUI::GetAllComponents();
    if (engine::Transform* list = Child(transform(), "listSongs")) {
        scroll_ = list->gameObject().GetComponent<VerticalDragScroll>();
        trList_ = Child(*list, "rows");
    }
    if (engine::Transform* empty = Child(transform(), "txt_empty")) goEmpty_ = &empty->gameObject();
}

void PopupMySongs::SetUIEvents() {
    Bind(transform(), "bt_close", [this] { Close(); });
}

void PopupMySongs::OnShown() {
    BaseUI::OnShown();
    SongLibrary::Shared().Reload();  // files may have come and gone while the game was away
    Rebuild();
}

void PopupMySongs::OnHidden() {
    BaseUI::OnHidden();
    StopPlaying();
}

// Turns the order round, since the library's last entry belongs in row 0: with 5 entries, row 0 is
// index 4 and row 4 is index 0. A row past the end gives -1, which the handlers take as "no song
// here".
int PopupMySongs::EntryIndex(int row) const {
    const int count = static_cast<int>(SongLibrary::Shared().entries().size());
    return row < count ? count - 1 - row : -1;
}

// Makes rows until the wanted one exists. Returns null when the template or the rows' parent is
// missing.
engine::GameObject* PopupMySongs::EnsureRow(int row) {
    while (static_cast<int>(rows_.size()) <= row) {
        const engine::GameObject* prefab = engine::Resources::Instance().LoadTemplate(kRowTemplate);
        if (!prefab || !trList_) return nullptr;
        engine::GameObject* made = world()->Instantiate(*prefab, &trList_->gameObject());
        // The listeners capture the row's number, not a song. That is why they are added once and
        // stay right when Rebuild gives the row another entry.
        const int r = static_cast<int>(rows_.size());
        Bind(made->transform(), "bt_play", [this, r] { OnClickPlay(r); });
        Bind(made->transform(), "bt_rename", [this, r] { OnClickRename(r); });
        Bind(made->transform(), "bt_copy", [this, r] { OnClickCopy(r); });
        if (auto* field = NameField(made->transform()))
            field->AddCommitListener([this, r](const std::string& typed) { OnNameTyped(r, typed); });
        Bind(made->transform(), "bt_delete", [this, r] { OnClickDelete(r); });
        // Rows are stacked downwards by number: row 2 sits at -460.
        if (engine::RectTransform* rect = made->transform().rect())
            rect->anchoredPosition = {0, -kRowHeight * r};
        rows_.push_back(made);
    }
    return rows_[static_cast<size_t>(row)];
}

void PopupMySongs::Rebuild() {
    const auto& entries = SongLibrary::Shared().entries();
    const int count = static_cast<int>(entries.size());
    if (goEmpty_) goEmpty_->SetActive(entries.empty());
    engine::AudioEngine* audio = engine::AudioEngine::Current();
    // Rows beyond the list are hidden, not destroyed, so rows_ never shrinks and a row's number
    // stays its position in it.
    for (int r = count; r < static_cast<int>(rows_.size()); ++r)
        rows_[static_cast<size_t>(r)]->SetActive(false);
    for (int r = 0; r < count; ++r) {
        engine::GameObject* row = EnsureRow(r);
        if (!row) return;
        row->SetActive(true);
        const SongEntry& e = entries[static_cast<size_t>(EntryIndex(r))];
        const bool missing = e.IsMissing();
        // A field being edited keeps its text; otherwise a redraw would wipe out what the player
        // is typing.
        if (auto* field = NameField(row->transform()); field && !field->focused()) field->SetText(e.title);
        SetText(row->transform(), "txt_info", missing ? "File missing" : e.theme + "  " + Length(e.seconds));
        // The row alone is not enough: a song that ran to its end leaves playingRow_ set while its
        // voice no longer plays.
        const bool playing = r == playingRow_ && audio && audio->IsPlaying(playing_);
        SetText(row->transform(), "txt_play", playing ? "Stop" : "Play");
        if (engine::Transform* play = Child(row->transform(), "bt_play"))
            play->gameObject().SetActive(!missing);
    }
    if (scroll_) {
        // The height goes in before the scroll, so that the offset is judged against the new
        // length.
        scroll_->SetContentHeight(kRowHeight * static_cast<float>(count));
        scroll_->ScrollTo(scroll_->offset());  // a shorter list may leave it scrolled too far
    }
}

bool PopupMySongs::Dragged() const {
    return scroll_ && scroll_->dragged();
}

void PopupMySongs::OnClickRename(int row) {
    if (Dragged() || EntryIndex(row) < 0) return;
    if (auto* field = NameField(EnsureRow(row)->transform())) field->Focus();
}

// Runs when the name field commits. An unchanged name, or one that differs only in what
// TrimmedTitle strips, does not touch the library.
void PopupMySongs::OnNameTyped(int row, const std::string& typed) {
    const int index = EntryIndex(row);
    if (index < 0) return;
    const SongEntry& e = SongLibrary::Shared().entries()[static_cast<size_t>(index)];
    if (SongSaver::TrimmedTitle(typed) != e.title) {
        std::string why;
        if (!SongLibrary::Shared().Rename(static_cast<size_t>(index), typed, &why))
            SongToast(why.empty() ? "Could not rename the song." : "Could not rename the song: " + why);
    }
    // Also after a failed rename: the field then shows the library's title again instead of the
    // rejected one.
    Rebuild();
}

void PopupMySongs::OnClickPlay(int row) {
    engine::AudioEngine* audio = engine::AudioEngine::Current();
    const int index = EntryIndex(row);
    if (!audio || index < 0 || Dragged()) return;
    // Read before StopPlaying, which clears both values. It makes the button a toggle: a second
    // tap on the playing row only stops it.
    const bool wasThis = row == playingRow_ && audio->IsPlaying(playing_);
    StopPlaying();
    if (!wasThis) {
        const SongEntry& e = SongLibrary::Shared().entries()[static_cast<size_t>(index)];
        std::string why;
        // The clip is loaded on each play, so a file that vanished or broke since the last Reload
        // is noticed here. The player gets a plain message, the log the technical reason.
        auto clip = engine::AudioClip::TryLoadFile(e.ogg, audio->sampleRate(), &why, "Song/" + e.title);
        if (!clip) {
            SongToast("Cannot play \"" + e.title + "\": the file is missing or damaged.");
            engine::log::Info("GAME: " + why);
        } else {
            playing_ = audio->Play(clip, engine::VoiceOptions().Named("songPlayback").OnGroup("Music"));
            playingRow_ = row;
        }
    }
    Rebuild();
}

void PopupMySongs::OnClickCopy(int row) {
    const int index = EntryIndex(row);
    if (index < 0 || Dragged()) return;
    const SongEntry& e = SongLibrary::Shared().entries()[static_cast<size_t>(index)];
    // A song stored without a mix code leaves the clipboard as it was.
    if (e.mixCode.empty()) return;
    engine::Clipboard::SetText(e.mixCode);
    SongToast("Mix code copied");
}

void PopupMySongs::OnClickDelete(int row) {
    const int index = EntryIndex(row);
    if (index < 0 || Dragged()) return;
    // A delete moves later rows up: of 5 songs, removing row 1 puts the former row 2 in its place.
    // playingRow_ would then mark the wrong song, so playback ends first.
    StopPlaying();
    std::string why;
    if (!SongLibrary::Shared().Remove(static_cast<size_t>(index), &why))
        SongToast("Could not delete the song: " + why);
    Rebuild();
}

// Clears handle and row together, because Rebuild and OnClickPlay read them as a pair.
void PopupMySongs::StopPlaying() {
    if (engine::AudioEngine* audio = engine::AudioEngine::Current()) audio->Stop(playing_);
    playing_ = {};
    playingRow_ = -1;
}

void PopupMySongs::Close() {
    VondelFramework::SimplePool::Despawn(gameObject());
}

}  // namespace game
