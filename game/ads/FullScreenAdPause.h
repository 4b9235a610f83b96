// FullScreenAdPause: the game stands still under a full-screen ad, as a phone suspends it while the
// ad has the screen (GameFreeze: the game clock stops and every sound freezes where it is, so the
// ad is heard alone). When the ad closes (or fails to display) the game carries on in step from
// where it stopped; what it asked for meanwhile (a reward that closes a freezing popup sets the time
// scale back to 1) takes effect then.
//
// Counted: each show that began calls End once (hidden or display failed), and the game resumes
// when the last one has ended, so a second show refused while one is on screen cannot wake the
// game under the first.
#pragma once

namespace game {

class FullScreenAdPause {
  public:
    ~FullScreenAdPause();
    void Begin();
    void End();
    bool active() const { return depth_ > 0; }

  private:
    int depth_ = 0;
};

}  // namespace game
