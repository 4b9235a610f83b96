/*
 * Lets the player hear, name and save one fresh take. SetTake hands the take over; the title, the
 * WAV choice and the save state then change through small handlers that call Refresh to redraw the
 * labels. Saving runs on a worker thread that works from its own copies, while Update polls for
 * the result on the game's thread and passes it to FinishSave, which lists the song or offers
 * another try. The take is shared and constant, so the preview and the worker can both read it
 * without a lock.
 */
#include "game/song/PopupSong.h"

#include <cstdio>

#include "engine/app/Runtime.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Clipboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "game/core/EnumText.h"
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

// The popup now on screen, or null. OnShown sets it and OnHidden clears it.
PopupSong* shown = nullptr;

engine::Transform* Child(engine::Transform& root, const char* name) {
    return TransformExtension::FindTransformRecursive(&root, name);
}

engine::Text* TextIn(engine::Transform& root, const char* name) {
    engine::Transform* t = Child(root, name);
    return t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
}

// Searches inside the named button, because the buttons share the child name "txt_label" and a
// search from the root could not tell them apart.
engine::Text* LabelOf(engine::Transform& root, const char* button) {
    engine::Transform* t = Child(root, button);
    return t ? TextIn(*t, "txt_label") : nullptr;
}

// A button missing from the prefab is logged by name instead of failing silently, and the rest of
// the popup still works.
void Bind(engine::Transform& root, const char* name, std::function<void()> action) {
    engine::Transform* t = Child(root, name);
    engine::Button* button = t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
    if (button)
        button->AddListener(std::move(action));
    else
        engine::log::Info(std::string("GAME: PopupSong has no button \"") + name + "\"");
}

}  // namespace

// The take is handed over after ShowPopup, so OnShown cannot count on having one. If the popup
// cannot be shown, the take is dropped with the argument.
void PopupSong::Open(SongTake take) {
    GameMgr* root = GameMgr::instance;
    if (!root || !root->popupMgr) return;
    engine::GameObject* panel = root->popupMgr->ShowPopup(UIName::PopupSong, CanvasType::CanvasPopupGameplay);
    if (auto* popup = panel ? panel->GetComponent<PopupSong>() : nullptr) popup->SetTake(std::move(take));
}

PopupSong* PopupSong::Shown() {
    return shown;
}

void PopupSong::GetAllComponents() {
    BaseUI::GetAllComponents();
    if (engine::Transform* field = Child(transform(), "field_name"))
        fieldName_ = field->gameObject().GetComponent<engine::TextField>();
    txtInfo_ = TextIn(transform(), "txt_info");
    txtPlay_ = LabelOf(transform(), "bt_play");
    txtSave_ = LabelOf(transform(), "bt_save");
    if (engine::Transform* wav = Child(transform(), "bt_wav"))
        if (engine::Transform* on = Child(*wav, "on")) goWavOn_ = &on->gameObject();
}

void PopupSong::SetUIEvents() {
    if (fieldName_) fieldName_->AddCommitListener([this](const std::string& typed) { OnTitleTyped(typed); });
    Bind(transform(), "bt_play", [this] { OnClickPlay(); });
    Bind(transform(), "bt_wav", [this] { OnClickWav(); });
    Bind(transform(), "bt_save", [this] { OnClickSave(); });
    Bind(transform(), "bt_copycode", [this] { OnClickCopyCode(); });
    Bind(transform(), "bt_close", [this] { Close(); });
}

void PopupSong::OnShown() {
    BaseUI::OnShown();
    shown = this;
}

void PopupSong::OnHidden() {
    BaseUI::OnHidden();
    // Hidden with its layer while a save runs: finish it, so the song is listed.
    if (saving()) FinishSave(saveJob_.get(), false);
    StopPreview();
    take_.reset();
    previewClip_.reset();
    // Another instance may have been shown in the meantime; its pointer must survive this one's
    // hiding.
    if (shown == this) shown = nullptr;
}

void PopupSong::SetTake(SongTake take) {
    StopPreview();
    // The default title is read from the take before the next line moves the take away.
    title = SongSaver::DefaultTitle(take);
    take_ = std::make_shared<const SongTake>(std::move(take));
    // The clip belongs to the previous take; kept, it would make Play sound the old song.
    previewClip_.reset();
    failedOnce_ = false;
    Refresh();
}

void PopupSong::OnTitleTyped(const std::string& typed) {
    // A name typed away entirely falls back to the one the take was given.
    const std::string trimmed = SongSaver::TrimmedTitle(typed);
    // Three cases: the typed name if anything is left after trimming, else the take's default,
    // else the current title when there is no take.
    title = !trimmed.empty() ? trimmed : take_ ? SongSaver::DefaultTitle(*take_) : title;
    Refresh();
}

void PopupSong::Refresh() {
    // While the field has the focus, its text belongs to the player and is not overwritten.
    if (fieldName_ && !fieldName_->focused()) fieldName_->SetText(title);
    if (txtInfo_ && take_) {
        // Rounded to whole seconds first: a take of 2 loops and 61.7 seconds reads "2 loops,
        // 1:02".
        const int s = static_cast<int>(take_->seconds() + 0.5);
        char info[64];
        std::snprintf(info, sizeof info, "%d loop%s, %d:%02d", take_->loops, take_->loops == 1 ? "" : "s",
                      s / 60, s % 60);
        txtInfo_->text = info;
    }
    if (goWavOn_) goWavOn_->SetActive(saveWav);
    engine::AudioEngine* audio = engine::AudioEngine::Current();
    if (txtPlay_) txtPlay_->text = audio && audio->IsPlaying(preview_) ? "Stop" : "Play";
    if (txtSave_) txtSave_->text = saving() ? "Saving..." : failedOnce_ ? "Try again" : "Save";
}

void PopupSong::OnClickPlay() {
    engine::AudioEngine* audio = engine::AudioEngine::Current();
    if (!audio || !take_) return;
    if (audio->IsPlaying(preview_)) {
        StopPreview();
    } else {
        // The clip is built on the first play and kept, so replaying the same take does not
        // convert its samples again.
        if (!previewClip_)
            previewClip_ = engine::AudioClip::FromStereoPcm("Song/take", take_->sampleRate, take_->samples);
        preview_ = audio->Play(previewClip_, engine::VoiceOptions().Named("songPreview").OnGroup("Music"));
    }
    Refresh();
}

void PopupSong::StopPreview() {
    if (engine::AudioEngine* audio = engine::AudioEngine::Current()) audio->Stop(preview_);
    preview_ = {};
}

void PopupSong::OnClickWav() {
    saveWav = !saveWav;
    Refresh();
}

// True only when the save has already finished and succeeded on return. In the usual case it
// returns false with the save still running, and the outcome arrives through Update.
bool PopupSong::OnClickSave() {
    if (!take_ || saving()) return false;
    if (fieldName_ && fieldName_->focused()) fieldName_->Blur();  // what is typed is the name
    // Everything is captured by value: later changes to the title or the WAV switch do not reach a
    // running save, and the shared pointer keeps the samples alive even if the popup lets go of
    // them.
    saveJob_ = std::async(std::launch::async,
                          [take = take_, title = title, wav = saveWav, folder = SongSaver::MusicFolder()] {
                              SaveResult result;
                              result.saved = SongSaver::Save(*take, title, wav, folder, &result.error);
                              return result;
                          });
    engine::Runtime* runtime = engine::Runtime::Current();
    // Without a runtime, or in a headless one, the result is awaited on the spot, so the caller
    // gets the real outcome.
    if (!runtime || runtime->options().headless) return FinishSave(saveJob_.get());
    Refresh();
    return false;
}

void PopupSong::Update() {
    // A wait of zero seconds only asks whether the worker is done, so the frame does not stall.
    if (saving() && saveJob_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        FinishSave(saveJob_.get());
}

// Runs on the game's thread with the worker's result. A failure keeps the take and turns the save
// label to "Try again"; nothing is added to the library.
bool PopupSong::FinishSave(SaveResult result, bool closeWhenSaved) {
    const std::optional<SavedSong>& saved = result.saved;
    if (!saved || !take_) {
        failedOnce_ = true;
        Refresh();
        SongToast(result.error + " Your take is kept: try again.");
        return false;
    }
    SongEntry entry{saved->title,
                    saved->ogg.string(),
                    saved->wav.string(),
                    take_->mixCode,
                    EnumToString(take_->theme),
                    take_->seconds(),
                    static_cast<int64_t>(take_->madeAt)};
    std::string indexError;
    // The files are already on disk at this point, so a failed listing is only logged and the save
    // still counts as done.
    if (!SongLibrary::Shared().Add(entry, &indexError))
        engine::log::Warning("GAME: the song was saved but not listed: " + indexError);
    SongToast("Saved to " + saved->ogg.parent_path().string());
    if (closeWhenSaved) Close();
    return true;
}

void PopupSong::OnClickCopyCode() {
    if (!take_ || take_->mixCode.empty()) return;
    engine::Clipboard::SetText(take_->mixCode);
    SongToast("Mix code copied");
}

void PopupSong::Close() {
    // Close is ignored during a save, and FinishSave closes the popup afterwards. Hiding by other
    // means is handled in OnHidden.
    if (saving()) return;  // the take and its entry are written first
    VondelFramework::SimplePool::Despawn(gameObject());
}

}  // namespace game
