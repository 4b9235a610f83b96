/*
 * Keeps one entry per track and poses a skeleton from them. SetAnimation fills a track, Update
 * moves each entry's time forward, and Apply rebuilds the whole pose from those times, so Update
 * alone changes nothing visible. Entries point into the animations of data_, which the shared
 * pointer keeps alive.
 */
#include "engine/anim/AnimationState.h"

#include <utility>

#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"

namespace engine {

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

TrackEntry* AnimationState::SetAnimation(int track, const std::string& animationName, bool loop) {
    if (track < 0) {
        log::Warning("ANIM: track " + std::to_string(track) + " is negative; tracks count from 0");
        return nullptr;
    }
    const Animation* animation = data_->FindAnimation(animationName);
    if (!animation) {
        log::Warning("ANIM: unknown animation '" + animationName + "' in '" + data_->fileName + "'");
        return nullptr;
    }
    auto index = static_cast<size_t>(track);
    // Starting track 3 first leaves tracks 0 to 2 as null entries, which is why the loops below
    // test each entry.
    if (tracks_.size() <= index) tracks_.resize(index + 1);
    auto entry = std::make_unique<TrackEntry>();
    entry->animation = animation;
    entry->trackIndex = track;
    entry->loop = loop;
    // This destroys the entry that was on the track, so pointers returned earlier for it dangle
    // from here on.
    tracks_[index] = std::move(entry);
    return tracks_[index].get();
}

TrackEntry* AnimationState::GetCurrent(int track) {
    return const_cast<TrackEntry*>(std::as_const(*this).GetCurrent(track));
}

const TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(track)].get();
}

void AnimationState::ClearTrack(int track) {
    if (track >= 0 && static_cast<size_t>(track) < tracks_.size())
        tracks_[static_cast<size_t>(track)].reset();
}

void AnimationState::ClearTracks() {
    tracks_.clear();
}

void AnimationState::Update(float dt) {
    // Time keeps growing past the end of the animation; wrapping or holding happens in
    // Animation::Apply.
    for (const std::unique_ptr<TrackEntry>& entry : tracks_)
        if (entry) entry->trackTime += dt * timeScale * entry->timeScale;
}

void AnimationState::Apply(Skeleton& skeleton) const {
    // Timelines hold bone and slot indices of their own data; another skeleton's would be out of range.
    if (skeleton.sharedData() != data_) {
        log::Error("ANIM: animation state of '" + data_->fileName + "' applied to a skeleton of '" +
                   skeleton.data().fileName + "'; ignored");
        return;
    }
    // Without this reset, bones keyed by an animation that has since been replaced would stay
    // where it left them.
    skeleton.SetToSetupPose();
    for (const std::unique_ptr<TrackEntry>& entry : tracks_)
        if (entry) entry->animation->Apply(skeleton, entry->trackTime, entry->loop);
}

}  // namespace engine
