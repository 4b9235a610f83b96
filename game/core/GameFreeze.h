// GameFreeze: the game standing still while something else has the phone - a full-screen ad, or
// the application in the background. The game clock stops (time scale 0) and every sound freezes
// where it is. Both are holds (engine::Time::HoldTimeScale, AudioEngine::SetHeld): when the last
// hold is released the game comes back to the time scale and audio pause it had, or to what it asked
// for meanwhile, so the music and the singers carry on in step.
//
// Holds are counted and may end in any order: a background that begins under a full-screen ad and
// ends before the ad closes leaves the game frozen until the ad has closed too. Main thread only.
#pragma once

namespace game {

class GameFreeze {
  public:
    static void Hold();
    // A release without a hold does nothing.
    static void Release();
    static bool held() { return depth_ > 0; }

  private:
    static inline int depth_ = 0;
};

}  // namespace game
