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
#include "game/core/GameMgr.h"
#include "game/song/SongLibrary.h"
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

void Bind(engine::Transform& root, const char* name, std::function<void()> action) {
    engine::Transform* t = Child(root, name);
    if (auto* button = t ? t->gameObject().GetComponent<engine::Button>() : nullptr) button->AddListener(std::move(action));
}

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
    trList_ = Child(transform(), "listSongs");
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

int PopupMySongs::EntryIndex(int row) const {
    const int count = static_cast<int>(SongLibrary::Shared().entries().size());
    return row < count ? count - 1 - row : -1;
}

engine::GameObject* PopupMySongs::EnsureRow(int row) {
    while (static_cast<int>(rows_.size()) <= row) {
        const engine::GameObject* prefab = engine::Resources::Instance().LoadTemplate(kRowTemplate);
        if (!prefab || !trList_) return nullptr;
        engine::GameObject* made = world()->Instantiate(*prefab, &trList_->gameObject());
        const int r = static_cast<int>(rows_.size());
        Bind(made->transform(), "bt_play", [this, r] { OnClickPlay(r); });
        Bind(made->transform(), "bt_copy", [this, r] { OnClickCopy(r); });
        Bind(made->transform(), "bt_delete", [this, r] { OnClickDelete(r); });
        if (engine::RectTransform* rect = made->transform().rect()) rect->anchoredPosition = {0, -kRowHeight * r};
        rows_.push_back(made);
    }
    return rows_[static_cast<size_t>(row)];
}

void PopupMySongs::Rebuild() {
    const auto& entries = SongLibrary::Shared().entries();
    if (goEmpty_) goEmpty_->SetActive(entries.empty());
    engine::AudioEngine* audio = engine::AudioEngine::Current();
    for (int r = 0; r < kMaxRows; ++r) {
        const int index = EntryIndex(r);
        if (index < 0) {
            if (r < static_cast<int>(rows_.size())) rows_[static_cast<size_t>(r)]->SetActive(false);
            continue;
        }
        engine::GameObject* row = EnsureRow(r);
        if (!row) return;
        row->SetActive(true);
        const SongEntry& e = entries[static_cast<size_t>(index)];
        const bool missing = e.IsMissing();
        SetText(row->transform(), "txt_name", e.title);
        SetText(row->transform(), "txt_info", missing ? "File missing" : e.theme + "  " + Length(e.seconds));
        const bool playing = r == playingRow_ && audio && audio->IsPlaying(playing_);
        SetText(row->transform(), "txt_play", playing ? "Stop" : "Play");
        if (engine::Transform* play = Child(row->transform(), "bt_play")) play->gameObject().SetActive(!missing);
    }
}

void PopupMySongs::OnClickPlay(int row) {
    engine::AudioEngine* audio = engine::AudioEngine::Current();
    const int index = EntryIndex(row);
    if (!audio || index < 0) return;
    const bool wasThis = row == playingRow_ && audio->IsPlaying(playing_);
    StopPlaying();
    if (!wasThis) {
        const SongEntry& e = SongLibrary::Shared().entries()[static_cast<size_t>(index)];
        std::string why;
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
    if (index < 0) return;
    const SongEntry& e = SongLibrary::Shared().entries()[static_cast<size_t>(index)];
    if (e.mixCode.empty()) return;
    engine::Clipboard::SetText(e.mixCode);
    SongToast("Mix code copied");
}

void PopupMySongs::OnClickDelete(int row) {
    const int index = EntryIndex(row);
    if (index < 0) return;
    StopPlaying();
    std::string why;
    if (!SongLibrary::Shared().Remove(static_cast<size_t>(index), &why)) SongToast("Could not delete the song: " + why);
    Rebuild();
}

void PopupMySongs::StopPlaying() {
    if (engine::AudioEngine* audio = engine::AudioEngine::Current()) audio->Stop(playing_);
    playing_ = {};
    playingRow_ = -1;
}

void PopupMySongs::Close() {
    VondelFramework::SimplePool::Despawn(gameObject());
}

}  // namespace game
