// The whole game on the stage test content, in an Audition game of the test level, whose steps each
// test writes itself. Presses go through the engine's input as the arrow keys; the tutorial is past.
#pragma once

#include <string>
#include <vector>

#include "../stage/StageWorld.h"
#include "game/audition/UIGameplayAudition.h"
#include "game/core/GameEvents.h"
#include "game/data/GameDataMgr.h"
#include "game/ui/PopupMgr.h"
#include "game/ui/UIMgr.h"

namespace audition_test {

class AuditionWorld : public stage_test::StageWorld {
  protected:
    // Rewrites the test level's steps: one (maxNode, maxWrongNode, timePerNode) per step.
    struct Step {
        int nodes;
        int allowed;
        float timePerNode = 1.0f;
        std::string beat = "g_one";
    };
    void SetSteps(const std::vector<Step>& steps) {
        auto& level = root()->gameDataMgr->dataAuditionMode.at(0).dataLevel;
        level.clear();
        for (const Step& s : steps) level.push_back({s.beat, s.timePerNode, s.nodes, s.allowed});
    }

    // Into the Audition game; the screen stands at its pre-start.
    void EnterAudition() {
        game::PrefsMgr::SetIsShowTutorialAudition(true);
        game::GeneralVariables::gameMode = game::GameMode::Audition;
        game::GeneralVariables::levelAuditionSelected = 0;
        root()->sceneMgr->LoadGameplay();
        Frames(1);
        ASSERT_NE(screen(), nullptr);
    }
    // Tap to start, then the 2.3 s start sequence: the first step runs.
    void StartPlaying() {
        screen()->OnClickTapToStart();
        Advance(2.3 + 2 * stage_test::kFrame);
        ASSERT_TRUE(screen()->IsStepRunning());
    }

    // Closes the audition popups and restarts the game as the popups' restart buttons do.
    void Restart() {
        for (game::UIName p : {game::UIName::PopupAuditionRevive, game::UIName::PopupAuditionFailed,
                               game::UIName::PopupAuditionVictory, game::UIName::PopupAuditionEndlessFailed})
            if (Shown(p)) root()->popupMgr->HidePopUp(p);
        root()->gameEvents->onRestart.Raise();
        Frames(1);
    }

    game::UIGameplayAudition* screen() const { return root()->uiMgr->uiGameplayAudition; }
    bool Shown(game::UIName popup) const { return root()->popupMgr->CheckPopupActive(popup); }

    static engine::Key KeyOf(game::DirectionType d) {
        switch (d) {
            case game::DirectionType::Up:
                return engine::Key::Up;
            case game::DirectionType::Down:
                return engine::Key::Down;
            case game::DirectionType::Left:
                return engine::Key::Left;
            case game::DirectionType::Right:
                return engine::Key::Right;
        }
        return engine::Key::Up;
    }
    static game::DirectionType Opposite(game::DirectionType d) {
        return static_cast<game::DirectionType>(static_cast<int>(d) ^ 1);
    }
    // One key press read by the next frame; `age` real seconds before that frame.
    void PressKey(engine::Key key, double age = 0) {
        runtime->world().input().PushKeyDown(key, age);
        Frames(1);
        runtime->world().input().PushKeyUp(key);
    }
    // The next arrow of the step, right or wrong.
    game::DirectionType NextArrow() const {
        return screen()->dataArrowStep.at(static_cast<size_t>(screen()->cntClickPad));
    }
    void PressRight(double age = 0) { PressKey(KeyOf(NextArrow()), age); }
    void PressWrong() { PressKey(KeyOf(Opposite(NextArrow()))); }
    // 'R' right, 'W' wrong, one frame each.
    void Press(const std::string& pattern) {
        for (char c : pattern) c == 'R' ? PressRight() : PressWrong();
    }

    // Analytics events named `name` whose parameters hold `key`.
    int Logged(const std::string& name, const std::string& key) {
        Frames(1);  // the service records on the main-thread queue
        int n = 0;
        const nlohmann::json state = snapshot();
        for (const auto& event : state["analytics"])
            if (event["name"] == name && event["params"].dump().find("\"" + key + "\"") != std::string::npos)
                ++n;
        return n;
    }
};

}  // namespace audition_test
