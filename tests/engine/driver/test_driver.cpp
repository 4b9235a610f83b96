/*
 * Checks the driver that runs a headless game from one-line JSON commands and answers each with a
 * line of JSON. Send, from the fixture, passes a command and gives back the parsed answer, while
 * the tests reach into the same runtime's world to set up objects or change the time scale.
 * Commands that need time, such as advance, frames and drag, run whole frames before they answer,
 * so effects can be checked straight after the call. Refused commands answer with ok false and an
 * error text, and later commands still work.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/driver/Driver.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/HeadlessDriverFixture.h"

using namespace engine;
using nlohmann::json;

namespace {

class DriverTest : public testing_support::HeadlessDriverFixture {};

TEST_F(DriverTest, AdvanceRunsWholeFramesOfTheDefaultStepAndGameTimeFollows) {
    json r = Send(R"({"cmd":"advance","seconds":1.0})");
    EXPECT_TRUE(r["ok"]);
    // One second gives 144 frames, so the default step is 1/144 of a second.
    EXPECT_EQ(r["frames"], 144);
    json s = Send(R"({"cmd":"state"})");
    EXPECT_NEAR(s["time"].get<double>(), 1.0, 1e-9);
    EXPECT_NEAR(s["realtime"].get<double>(), 1.0, 1e-9);
    EXPECT_EQ(s["frame"], 144);
    EXPECT_EQ(s["version"], Application::version());

    // Many small advances add up without losing frames to rounding.
    for (int i = 0; i < 100; ++i) Send(R"({"cmd":"advance","seconds":0.01})");
    EXPECT_EQ(Send(R"({"cmd":"state"})")["frame"], 288);
}

TEST_F(DriverTest, AtTimeScaleZeroGameTimeHoldsWhileRealTimeAdvances) {
    Send(R"({"cmd":"advance","seconds":0.5})");
    // The scale is set between commands, so the game clock keeps its first 0.5 second while real
    // time goes on from 0.5 to 2.5.
    runtime.world().SetTimeScale(0);
    Send(R"({"cmd":"advance","seconds":2})");
    json s = Send(R"({"cmd":"state"})");
    EXPECT_NEAR(s["time"].get<double>(), 0.5, 1e-9);
    EXPECT_NEAR(s["realtime"].get<double>(), 2.5, 1e-9);
    EXPECT_EQ(s["timeScale"], 0.0);
}

TEST_F(DriverTest, MalformedCommandsAreAnsweredWithAnErrorAndTheDriverGoesOn) {
    // The list covers text that isn't JSON, JSON that isn't an object, a missing or unknown
    // command, a missing, mistyped or negative argument, and names, keys or phases that don't
    // exist.
    for (const char* bad : {"not json", "[1,2]", R"({"nocmd":1})", R"({"cmd":"fly"})", R"({"cmd":"advance"})",
                            R"({"cmd":"advance","seconds":"x"})", R"({"cmd":"frames","n":-1})",
                            R"({"cmd":"tap","name":"nobody"})", R"({"cmd":"key","key":"space"})",
                            R"({"cmd":"touch","phase":"sideways","x":1,"y":2})"}) {
        json r = Send(bad);
        EXPECT_FALSE(r["ok"]) << bad;
        EXPECT_TRUE(r["error"].is_string()) << bad;
    }
    EXPECT_TRUE(Send(R"({"cmd":"frames","n":3})")["ok"]);
}

// Lines that once aborted the process or never answered: each gets a readable ok:false answer that is
// itself valid UTF-8 JSON, and the driver goes on.
TEST_F(DriverTest, HostileLinesAreAnsweredAndNoCommandRunsUnbounded) {
    // These two byte values never occur in UTF-8, so they can't be copied into a JSON answer as
    // they are.
    const std::string notUtf8 = "\xff\xfe";
    // Several values sit just past a limit of their type or range: 1e400 is too large for a
    // double, 1e39 fits a double but not a float, 2147483648 is one more than a signed 32-bit
    // integer holds, and 86401 is one more than the seconds in a day. Fractional frame counts are
    // refused, not rounded.
    const std::string lines[] = {
        R"({"cmd":"advance","seconds":1e400})",
        R"({"cmd":"state","extra":[1e400]})",
        R"({"cmd":"advance","seconds":-1e400})",
        "{\"cmd\":\"" + notUtf8 + "\"}",
        "{\"cmd\":\"tap\",\"name\":\"" + notUtf8 + "\"}",
        "{\"cmd\":\"tap\"," + notUtf8 + "}",
        R"({"cmd":"advance","seconds":1e12})",
        R"({"cmd":"advance","seconds":86401})",
        R"({"cmd":"frames","n":2147483648})",
        R"({"cmd":"frames","n":10000001})",
        R"({"cmd":"frames","n":2.9})",
        R"({"cmd":"drag","from":{"screen":[0,0]},"to":{"screen":[1,1]},"frames":2147483648})",
        R"({"cmd":"drag","from":{"screen":[0,0]},"to":{"screen":[1,1]},"frames":2.5})",
        R"({"cmd":"drag","from":{"screen":[1e300,0]},"to":{"screen":[1,1]}})",
        R"({"cmd":"touch","phase":"down","x":1e300,"y":0})",
        R"({"cmd":"touch","phase":"down","x":0,"y":-1e39})",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        std::string answer;
        // HandleLine is called directly, without Send, so that an exception from the driver and an
        // answer that doesn't parse fail as two separate checks.
        ASSERT_NO_THROW(answer = driver.HandleLine(line));
        json r;
        ASSERT_NO_THROW(r = json::parse(answer)) << answer;
        EXPECT_FALSE(r["ok"]);
        ASSERT_TRUE(r["error"].is_string());
        EXPECT_FALSE(r["error"].get<std::string>().empty());
    }
    // Bytes that are not UTF-8 come back replaced, so the answer still names what was sent.
    EXPECT_NE(Send("{\"cmd\":\"" + notUtf8 + "\"}")["error"].get<std::string>().find("\xef\xbf\xbd"),
              std::string::npos);
    EXPECT_EQ(Send(R"({"cmd":"state"})")["frame"], 0) << "no refused command ran a frame";
    EXPECT_TRUE(Send(R"({"cmd":"frames","n":2})")["ok"]);
}

TEST_F(DriverTest, FindPrefersActiveObjectsAndSearchesUnderPooledCopies) {
    World& w = runtime.world();
    // The inactive panel is created first, so a search that simply took the first match would
    // return it and fail the check on activeInHierarchy.
    GameObject* hidden = w.CreateGameObject("panel");
    hidden->SetActive(false);
    GameObject* pooled = w.CreateGameObject("UIHome (1)");
    GameObject* shown = w.CreateGameObject("panel", pooled);

    json r = Send(R"({"cmd":"find","name":"panel"})");
    EXPECT_TRUE(r["found"]);
    EXPECT_TRUE(r["activeInHierarchy"]);
    // Now the one object named "panel" is inactive, and it must still be found: activity is a
    // preference, not a condition. The search root "UIHome" also has to match the object named
    // "UIHome (1)".
    hidden->SetName("other");
    shown->SetActive(false);
    r = Send(R"({"cmd":"find","name":"panel","under":"UIHome"})");
    EXPECT_TRUE(r["found"]);
    EXPECT_FALSE(r["active"]);
    EXPECT_FALSE(Send(R"({"cmd":"find","name":"ghost"})")["found"]);
}

TEST_F(DriverTest, TapReachesAButtonOnACanvasAndATouchOverNothingReachesNothing) {
    World& w = runtime.world();
    GameObject* canvas = w.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* bt = w.CreateGameObject("bt_play", canvas);
    RectTransform& r = bt->transform().EnsureRect();
    // Both anchors at the middle of the canvas make sizeDelta the button's actual size. Taking
    // 390, 1200 below as a corner, half of 300 by 120 puts the centre at 540, 1260.
    r.anchorMin = r.anchorMax = {0.5f, 0.5f};
    r.sizeDelta = {300, 120};
    bt->AddComponent<Image>();
    int clicks = 0;
    bt->AddComponent<Button>()->AddListener([&] { ++clicks; });

    json f = Send(R"({"cmd":"find","name":"bt_play"})");
    EXPECT_EQ(f["screen"], json::array({390.0, 1200.0, 300.0, 120.0}));
    EXPECT_TRUE(Send(R"({"cmd":"tap","name":"bt_play"})")["ok"]);
    EXPECT_EQ(clicks, 1);
    // The point (10, 10) lies far outside the button's rectangle, so a full press and release
    // there leaves the count at 1.
    Send(R"({"cmd":"touch","phase":"down","x":10,"y":10})");
    Send(R"({"cmd":"touch","phase":"up","x":10,"y":10})");
    EXPECT_EQ(clicks, 1);
    bt->SetActive(false);
    // A tap by name is refused when its target is inactive, so a script learns that the button
    // couldn't be pressed.
    EXPECT_FALSE(Send(R"({"cmd":"tap","name":"bt_play"})")["ok"]);
}

// Writes each pointer event with its object's name to a shared log. The log isn't owned and isn't
// checked for null, so it must be set before the first event arrives.
struct SlotProbe : ComponentT<SlotProbe>, IPointerDownHandler, IPointerEnterHandler, IPointerExitHandler {
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData&) override { log->push_back(gameObject()->name() + " down"); }
    void OnPointerEnter(PointerEventData&) override { log->push_back(gameObject()->name() + " enter"); }
    void OnPointerExit(PointerEventData&) override { log->push_back(gameObject()->name() + " exit"); }
};

TEST_F(DriverTest, DragOverWorldCollidersSendsPressEnterAndExit) {
    World& w = runtime.world();
    // The drag's ends are given as world positions, by name or coordinates, and a camera is needed
    // to turn them into screen points.
    w.CreateGameObject("cam")->AddComponent<Camera>()->orthographicSize = 10;
    std::vector<std::string> log;
    for (auto [name, x] : {std::pair{"slotA", -2.0f}, std::pair{"slotB", 2.0f}}) {
        GameObject* s = w.CreateGameObject(name);
        s->transform().SetPosition({x, 0, 0});
        // Slots two units wide around x = -2 and x = 2 cover -3 to -1 and 1 to 3. The gap between
        // them means that the pointer leaves slotA before it enters slotB.
        s->AddComponent<BoxCollider2D>()->size = {2, 2};
        s->AddComponent<SlotProbe>()->log = &log;
    }
    json r = Send(R"({"cmd":"drag","from":{"name":"slotA"},"to":{"world":[2,0]},"frames":4})");
    ASSERT_TRUE(r["ok"]) << r.dump();
    // slotB gets no "down" because the press began on slotA. The drag ends at slotB's centre, so
    // the last exit comes from the pointer being lifted, not from moving away.
    EXPECT_EQ(log, (std::vector<std::string>{"slotA enter", "slotA down", "slotA exit", "slotB enter",
                                             "slotB exit"}));
}

TEST_F(DriverTest, AppFocusRunsThePauseHandlersAndNetworkSetsReachability) {
    std::vector<bool> pauses;
    Application::Instance().AddPauseListener([&](bool p) { pauses.push_back(p); });
    Send(R"({"cmd":"app","focus":false})");
    Send(R"({"cmd":"app","focus":true})");
    // The listener gets the paused state, the opposite of the focus flag sent: losing focus gives
    // true, regaining it gives false.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    Send(R"({"cmd":"network","reachable":false})");
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
}

}  // namespace
