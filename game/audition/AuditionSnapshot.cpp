/*
 * Copies the audition screen's state into one JSON object without changing the screen.
 * AddAuditionSnapshot finds the screen through the root and leaves the "audition" key untouched
 * when there is none; the two text helpers turn enum values into text, or into JSON null when
 * there is nothing to report.
 */
#include "game/audition/AuditionSnapshot.h"

#include "game/audition/UIGameplayAudition.h"
#include "game/core/EnumText.h"
#include "game/core/GameMgr.h"
#include "game/core/GeneralVariables.h"
#include "game/ui/UIMgr.h"

namespace game {

namespace {

nlohmann::json ResultText(UIGameplayAudition::Result result) {
    switch (result) {
        case UIGameplayAudition::Result::Victory:
            return "victory";
        case UIGameplayAudition::Result::Failed:
            return "failed";
        case UIGameplayAudition::Result::EndlessFailed:
            return "endlessFailed";
        case UIGameplayAudition::Result::None:
            break;
    }
    // Only a game without an outcome gets here; the null pointer becomes JSON null.
    return nullptr;
}

nlohmann::json ComboText(std::optional<ComboType> combo) {
    if (!combo) return nullptr;
    std::string name(EnumToString(*combo));
    // std::tolower is undefined for negative char values, hence the cast to unsigned char first.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

nlohmann::json AuditionSnapshot(const UIGameplayAudition& screen) {
    nlohmann::json arrows = nlohmann::json::array();
    for (DirectionType d : screen.dataArrowStep) arrows.push_back(EnumToString(d));
    // The arrows outlive their step until the next LoadStep or a reset, so this stays true in the
    // pause between two steps.
    const bool started = screen.IsStepRunning() || !screen.dataArrowStep.empty();
    // currentStep equals the level length as soon as the last level step is passed, so "endless"
    // turns true at the victory already.
    return {{"level", GeneralVariables::levelAuditionSelected},
            {"step", screen.currentStep},
            {"steps", screen.LevelLength()},
            {"endless", screen.currentStep >= screen.LevelLength() && started},
            {"arrows", arrows},
            {"presses", screen.cntClickPad},
            {"right", screen.cntClickRight},
            {"wrong", screen.cntClickFail},
            {"allowance", screen.totalNodeWrongCurrentStep},
            {"timeLeft", screen.TimeLeft()},
            {"combo", ComboText(screen.ShownCombo())},
            {"reviveOffered", screen.isShowRevive},
            {"finished", screen.isFinishedGame},
            {"result", ResultText(screen.result())},
            {"maxStep", started ? screen.MaxStep() + 1 : 0}};
}

void AddAuditionSnapshot(nlohmann::json& snapshot) {
    GameMgr* root = GameMgr::instance;
    if (root && root->uiMgr && root->uiMgr->uiGameplayAudition)
        snapshot["audition"] = AuditionSnapshot(*root->uiMgr->uiGameplayAudition);
}

}  // namespace game
