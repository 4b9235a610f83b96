// FullScreenAdPause: the game stands still under a full-screen ad, as a phone suspends it while the
// ad has the screen: the game clock stops (time scale 0) and every sound freezes where it is, so
// the ad is heard alone. When the ad closes (or fails to display) the time scale and the audio pause
// go back to exactly what they were, so the music and the singers carry on in step from where they
// stopped, at the levels and switches they had.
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
    float timeScaleBefore_ = 1;
    bool audioPausedBefore_ = false;
};

}  // namespace game
