// Cost of instantiating a 200-node UI panel template under a canvas (deep copy, then Awake and
// OnEnable through the tree), and of destroying it again. The panel is a list screen as the game
// has them: a header with a title and a close button, a masked list of rows (icon, texts, stars, a
// play button, a hidden lock) and a footer with two buttons. It is built from template JSON, the
// way the game loads its panels.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/ui/Canvas.h"

namespace {

using nlohmann::json;

constexpr int kRows = 17;  // 6 header + 2 list + 17 × 11 rows + 5 footer = 200 nodes

json Rect(float x, float y, float w, float h) {
    return {{"anchorMin", {0.5, 0.5}},
            {"anchorMax", {0.5, 0.5}},
            {"anchoredPosition", {x, y}},
            {"sizeDelta", {w, h}}};
}
json Node(const std::string& name, json rect, json components, json children = json::array()) {
    return {{"name", name},
            {"rect", std::move(rect)},
            {"components", std::move(components)},
            {"children", std::move(children)}};
}
json ImageC(const char* color) {
    return {{"type", "Image"}, {"color", color}};
}
json TextC(const std::string& text, int size) {
    return {{"type", "Text"},
            {"text", text},
            {"fontSize", size},
            {"color", "#3a2a1aff"},
            {"alignment", "MiddleLeft"}};
}
json ButtonC() {
    return {{"type", "Button"}, {"pressedScale", 0.92}};
}

json Row(int i) {
    json stars = json::array();
    for (int s = 0; s < 3; ++s)
        stars.push_back(Node("star_" + std::to_string(s), Rect(s * 40.f, 0, 36, 36), {ImageC("#ffd700ff")}));
    json lock = Node("lock", Rect(380, 0, 64, 64), {ImageC("#00000080")});
    lock["active"] = false;
    return Node(
        "row_" + std::to_string(i), Rect(0, -140.f * i, 960, 128), {ImageC("#fff4e0ff"), ButtonC()},
        {Node("icon", Rect(-400, 0, 96, 96), {ImageC("#ffffffff")}),
         Node("txt_name", Rect(-150, 24, 360, 48), {TextC("Beat " + std::to_string(i), 40)}),
         Node("txt_sub", Rect(-150, -24, 360, 36), {TextC("Unlocked at level " + std::to_string(i * 3), 28)}),
         Node("stars", Rect(120, 0, 120, 40), json::array(), stars),
         Node("bt_play", Rect(300, 0, 160, 80), {ImageC("#4caf50ff"), ButtonC()},
              {Node("txt", Rect(0, 0, 140, 60), {TextC("PLAY", 36)})}),
         lock});
}

json PanelJson() {
    json rows = json::array();
    for (int i = 0; i < kRows; ++i) rows.push_back(Row(i));
    json footerButton = Node("bt_a", Rect(-200, 0, 360, 120), {ImageC("#2196f3ff"), ButtonC()},
                             {Node("txt", Rect(0, 0, 320, 80), {TextC("SHOP", 44)})});
    json footerButton2 = footerButton;
    footerButton2["name"] = "bt_b";
    footerButton2["children"][0]["components"][0]["text"] = "SETTINGS";
    json root = Node(
        "PanelBeats", {{"stretch", true}}, json::array(),
        {Node("bg", {{"stretch", true}}, {ImageC("#00000099")}),
         Node("header", Rect(0, 1100, 1080, 200), {ImageC("#ff7043ff")},
              {Node("txt_title", Rect(0, 0, 600, 100), {TextC("BEATS", 72)}),
               Node("bt_close", Rect(460, 0, 120, 120), {ImageC("#ffffffff"), ButtonC()},
                    {Node("icon", Rect(0, 0, 64, 64), {ImageC("#333333ff")})})}),
         Node("viewport", Rect(0, 0, 1000, 1900),
              {ImageC("#ffffffff"), {{"type", "Mask"}, {"showMaskGraphic", false}}},
              {Node("content", Rect(0, 0, 1000, 2400), json::array(), rows)}),
         Node("footer", Rect(0, -1100, 1080, 200), {ImageC("#ffffffff")}, {footerButton, footerButton2})});
    return root;
}

std::unique_ptr<engine::GameObject> BuildPanel() {
    engine::RegisterEngineComponents();
    return engine::BuildTemplate(PanelJson(), "bench/PanelBeats", [](const std::string&) { return nullptr; });
}

int CountNodes(const engine::GameObject& o, int& components) {
    components += static_cast<int>(o.componentCount());
    int n = 1;
    for (size_t i = 0; i < o.childCount(); ++i) n += CountNodes(*o.child(i), components);
    return n;
}

const engine::GameObject& Panel() {
    static const std::unique_ptr<engine::GameObject> panel = BuildPanel();
    return *panel;
}

// A World with one canvas layer to put panels on.
struct Stage {
    Stage() {
        world.MakeCurrent();
        canvas = world.CreateGameObject("CanvasPopup");
        canvas->AddComponent<engine::Canvas>();
    }
    engine::World world;
    engine::GameObject* canvas = nullptr;
};

void SetSizeCounters(benchmark::State& state) {
    int components = 0;
    state.counters["nodes"] = CountNodes(Panel(), components);
    state.counters["components"] = components;
}

void BM_InstantiatePanel(benchmark::State& state) {
    const engine::GameObject& panel = Panel();
    Stage stage;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        engine::GameObject* copy = stage.world.Instantiate(panel, stage.canvas);
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        benchmark::DoNotOptimize(copy);
        stage.world.DestroyImmediate(copy);
    }
    SetSizeCounters(state);
}
BENCHMARK(BM_InstantiatePanel)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Destroy as game code does it: deferred to the end of the frame, so the frame is part of it.
void BM_DestroyPanel(benchmark::State& state) {
    const engine::GameObject& panel = Panel();
    Stage stage;
    for (auto _ : state) {
        engine::GameObject* copy = stage.world.Instantiate(panel, stage.canvas);
        auto t0 = std::chrono::steady_clock::now();
        stage.world.Destroy(copy);
        stage.world.Step(1.0 / 144);
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    SetSizeCounters(state);
}
BENCHMARK(BM_DestroyPanel)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The deep copy alone, without placing it in the World (no Awake / OnEnable).
void BM_ClonePanel(benchmark::State& state) {
    const engine::GameObject& panel = Panel();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        auto copy = panel.Clone();
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        benchmark::DoNotOptimize(copy.get());
    }
    SetSizeCounters(state);
}
BENCHMARK(BM_ClonePanel)->UseManualTime()->Unit(benchmark::kMicrosecond);

// For scale: building the template from its JSON, as a first load does (parsing excluded).
void BM_BuildPanelTemplate(benchmark::State& state) {
    engine::RegisterEngineComponents();
    const json j = PanelJson();
    for (auto _ : state) {
        auto t = engine::BuildTemplate(j, "bench/PanelBeats", [](const std::string&) { return nullptr; });
        benchmark::DoNotOptimize(t.get());
    }
    SetSizeCounters(state);
}
BENCHMARK(BM_BuildPanelTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
