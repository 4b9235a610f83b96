// Plays animations of one SkeletonData on numbered tracks. Each Apply starts from the setup pose and
// applies the tracks in index order, so a higher track overrides the bones and slots it keys (track 0
// a walk, track 1 a wave). Cutting from one animation to another is immediate; there is no mixing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/anim/TrackEntry.h"

namespace engine {

class Skeleton;

class AnimationState {
  public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    // Starts `animationName` from time 0 on `track` (0 or more), replacing what was there. An unknown
    // name logs and leaves the track as it was. The entry stays valid until the track is set or cleared.
    TrackEntry* SetAnimation(int track, const std::string& animationName, bool loop);
    TrackEntry* GetCurrent(int track);
    const TrackEntry* GetCurrent(int track) const;

    void ClearTrack(int track);
    void ClearTracks();

    // Advances every track by dt x timeScale x the entry's timeScale.
    void Update(float dt);
    // Poses `skeleton` (which must be made from the same data); world transforms are left to the caller.
    void Apply(Skeleton& skeleton) const;

    float timeScale = 1;

  private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::unique_ptr<TrackEntry>> tracks_;
};

}  // namespace engine
