// FullScreenAdPause: the game stands still under a full-screen ad, as a phone suspends it while the
// ad has the screen: the game clock stops and every sound freezes where it is, so the ad is heard
// alone. Both are holds (engine::Time::HoldTimeScale, AudioEngine::SetHeld): what the game asks
// for while the ad is up - a reward that closes a freezing popup sets the time scale back to 1 -
// takes effect when the ad closes (or fails to display). Without a request meanwhile the game comes
// back to the scale and the pause it had, so the music and the singers carry on in step.
//
// Counted: each show that began calls End once (hidden or display failed), and the game resumes
// when the last one has ended, so a second show refused while one is on screen cannot wake the
// game under the first.
#pragma once

namespace game {

class FullScreenAdPause {
  public:
    void Begin();
    void End();
    bool active() const { return depth_ > 0; }

  private:
    void Restore();

    int depth_ = 0;
};

}  // namespace game
