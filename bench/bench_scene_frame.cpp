// Cost of drawing one busy frame in software at the reference size (1080 × 2520): eight 25-bone
// skeletons, a 40 × 40 tile map and 300 UI elements (panels, icons, masked rows, fill bars, labels)
// go through the scene walk, the draw list and the rasteriser. Art is authored at the size it is
// shown, as the game's is for the reference resolution, except stretched panels and the turning
// limbs. Also the cost of posing one of the skeletons, as SkeletonAnimation::Update does once per
// frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Times three stretches of the work behind a frame on one generated scene. BusyScene writes
// images, a skeleton and a map to a temporary folder, fills a World that loads them and steps it
// once. BM_SceneFrame then goes from SceneRenderer through the DrawList to SoftwareRenderer,
// BM_SceneDrawList stops at the list, and BM_PoseOneSkeleton updates a single dancer. Each builds
// its scene ahead of its loop, so set-up is not timed. Scenes share a folder name and the
// process-wide Resources, so two must not be alive at once.
constexpr int kWidth = 1080;
constexpr int kHeight = 2520;
constexpr int kBones = 25;
constexpr int kSkeletons = 8;
constexpr int kMapCells = 40;

// Resource files written to a folder of their own for the run.
class BenchAssets {
  public:
    // The process id keeps two runs at the same time from writing to, or deleting, each other's
    // folder.
    BenchAssets() : root_(fs::temp_directory_path() / ("beatstage-bench-scene-" + std::to_string(getpid()))) {
        fs::create_directories(root_);
        WriteImage("Art/limb", 60, 24, 0x3080c0ff);
        WriteImage("Art/icon", 110, 110, 0xe0a020ff);
        WriteImage("Art/card", 64, 100, 0xc04060ff);
        WriteImage("Art/panel", 64, 64, 0x202838ff);
        WriteImage("Art/tiles", 108, 108, 0x50a050ff);
        Write("Anim/dancer.skel.json", SkeletonText());
        Write("Maps/stage.tmj", MapText());
        // Done in the constructor because BusyScene loads art by name soon after; the names leave
        // out the endings written here, so "Art/icon" finds Art/icon.png.
        engine::Resources::Instance().SetRoots({root_});
    }
    ~BenchAssets() {
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // the destructor.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

  private:
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel, std::ios::binary) << text;
    }
    // A two-tone image so that the rasteriser samples real texels.
    void WriteImage(const std::string& rel, int w, int h, uint32_t rgba) {
        std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
                // Colours are packed as 0xRRGGBBAA. The squares are 8 pixels wide and alternate
                // between the colour and white of the same alpha: at (8, 0) the sum is 1 and gives
                // the colour, at (8, 8) it is 2 and gives white.
                const uint32_t c = ((x / 8 + y / 8) % 2) ? rgba : (rgba | 0xffffff00u);
                p[0] = c >> 24, p[1] = (c >> 16) & 0xff, p[2] = (c >> 8) & 0xff, p[3] = c & 0xff;
            }
        fs::create_directories((root_ / rel).parent_path());
        engine::WritePng((root_ / (rel + ".png")).string(), w, h, pixels);
    }

    // A root with four limbs of six bones; one 60 × 24 quad per bone; every bone keyed.
    static std::string SkeletonText() {
        auto name = [](int i) { return "b" + std::to_string(i); };
        json bones = json::array({{{"name", "b0"}}});
        json slots = json::array();
        json timelines = json::object();
        // Bones 1, 7, 13 and 19 hang from b0 and start a limb; the rest hang from the bone before,
        // so b8 follows b7. A parent is thus listed ahead of its children.
        for (int i = 1; i < kBones; ++i)
            bones.push_back({{"name", name(i)},
                             {"parent", name((i - 1) % 6 == 0 ? 0 : i - 1)},
                             {"x", 40},
                             {"rotation", (i * 37) % 360}});
        for (int i = 0; i < kBones; ++i) {
            slots.push_back(
                {{"name", name(i)},
                 {"bone", name(i)},
                 {"attachment", "img"},
                 {"attachments",
                  {{"img", {{"sprite", "Art/limb"}, {"width", 60}, {"height", 24}, {"x", 20}}}}}});
            // The keys at 0 and 1 are equal in all three timelines, so the animation ends in the
            // pose it began with.
            timelines[name(i)] = {
                {"rotate",
                 {{{"time", 0}, {"value", 0}}, {{"time", 0.5}, {"value", 25}}, {{"time", 1}, {"value", 0}}}},
                {"translate",
                 {{{"time", 0}, {"value", {0, 0}}},
                  {{"time", 0.5}, {"value", {2, 3}}},
                  {{"time", 1}, {"value", {0, 0}}}}},
                {"scale",
                 {{{"time", 0}, {"value", {1, 1}}},
                  {{"time", 0.5}, {"value", {1.1, 0.9}}},
                  {{"time", 1}, {"value", {1, 1}}}}}};
        }
        return json{{"bones", bones}, {"slots", slots}, {"animations", {{"dance", {{"bones", timelines}}}}}}
            .dump();
    }

    static std::string MapText() {
        json data = json::array();
        // The ids run from 1 to 16, the range the tileset below declares, and none is 0, which the
        // map format reads as an empty cell. As 7 and 16 share no factor, all 16 tiles appear: 1,
        // 8, 15, 6 and so on.
        for (int i = 0; i < kMapCells * kMapCells; ++i) data.push_back(1 + (i * 7) % 16);
        // The numbers must agree with Art/tiles: 4 columns of 27 pixels make its 108, and 4 rows
        // make the 16 tiles. The image path is relative to the map's own folder, hence the step up
        // out of Maps.
        json tileset = {{"firstgid", 1},
                        {"name", "tiles"},
                        {"tilecount", 16},
                        {"columns", 4},
                        {"tilewidth", 27},
                        {"tileheight", 27},
                        {"image", "../Art/tiles.png"},
                        {"imagewidth", 108},
                        {"imageheight", 108}};
        json layer = {{"type", "tilelayer"},
                      {"name", "ground"},
                      {"width", kMapCells},
                      {"height", kMapCells},
                      {"data", data}};
        return json{{"type", "map"},      {"orientation", "orthogonal"}, {"infinite", false},
                    {"width", kMapCells}, {"height", kMapCells},         {"tilewidth", 27},
                    {"tileheight", 27},   {"tilesets", {tileset}},       {"layers", {layer}}}
            .dump();
    }

    fs::path root_;
};

// Places r relative to the parent's lower left corner, y upwards. Both anchors and the pivot sit
// on that corner, so the position is the offset from it and sizeDelta is the full size, whatever
// the size of the parent.
engine::GameObject* UiElement(engine::World& world, const char* name, engine::GameObject* parent,
                              engine::Rect r) {
    engine::GameObject* o = world.CreateGameObject(name, parent);
    engine::RectTransform& rt = o->transform().EnsureRect();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {r.x, r.y};
    rt.sizeDelta = {r.w, r.h};
    return o;
}

// A null sprite gives a plain box in the given colour.
engine::Image* UiImage(engine::World& world, engine::GameObject* parent, engine::Rect r,
                       engine::SpritePtr sprite, engine::Color color = engine::Color::White()) {
    auto* image = UiElement(world, "image", parent, r)->AddComponent<engine::Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    return image;
}

// The benchmark's scene; objects count 300 UI elements under the canvas.
struct BusyScene {
    BusyScene() {
        engine::Screen::SetSize(kWidth, kHeight);
        world.MakeCurrent();
        auto* camera = world.CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
        // Half the view's height in world units: 2520 pixels over 25.2 units.
        camera->orthographicSize = 12.6f;  // 100 pixels per unit

        auto* map = world.CreateGameObject("stage")->AddComponent<engine::Tilemap>();
        map->map = "Maps/stage";
        map->cellSize = {0.27f, 0.27f};  // 40 cells of 27 pixels across the screen's width
        map->transform().SetPosition({-5.4f, -8, 0});

        for (int i = 0; i < kSkeletons; ++i) {
            engine::GameObject* o = world.CreateGameObject("dancer");
            // Two rows of four: x is -3.6, -1.2, 1.2 or 3.6, and y is -4 for the first four
            // dancers and 1 for the others.
            o->transform().SetPosition({-3.6f + (i % 4) * 2.4f, -4.0f + (i / 4) * 5.0f, 0});
            auto* dancer = o->AddComponent<engine::SkeletonAnimation>();
            dancer->skeletonPath = "Anim/dancer";
            dancer->animation = "dance";
            dancer->sortingOrder = 1;
            dancers.push_back(dancer);
        }
        BuildUi();
        // Run here so that the first step's work stays out of the timed loops.
        world.Step(1.0 / 60);
    }

    void BuildUi() {
        auto* canvas = world.CreateGameObject("Canvas")->AddComponent<engine::Canvas>();
        engine::GameObject* root = canvas->gameObject();
        auto& res = engine::Resources::Instance();
        const engine::SpritePtr icon = res.LoadSprite("Art/icon"), card = res.LoadSprite("Art/card");
        const engine::SpritePtr panel = res.LoadSprite("Art/panel");
        int count = 0;
        // Reaches from 2100 to 2520, the top edge of the screen; the masked strip below lies
        // inside it.
        UiImage(world, root, {0, 2100, 1080, 420}, panel);  // top bar
        ++count;
        // A palette of 8 x 12 icons with a label each.
        for (int i = 0; i < 96; ++i) {
            engine::Image* slot =
                UiImage(world, root, {20.0f + (i % 8) * 132, 600.0f + (i / 8) * 120, 110, 110}, icon);
            auto* label =
                UiElement(world, "label", slot->gameObject(), {0, 0, 110, 30})->AddComponent<engine::Text>();
            label->text = "Beat " + std::to_string(i % 12);
            label->fontSize = 24;
            count += 2;
        }
        // A masked strip of rows that overflow it.
        engine::Image* strip = UiImage(world, root, {40, 2140, 1000, 340}, nullptr, {0, 0, 0, 0.5f});
        strip->gameObject()->AddComponent<engine::Mask>();
        ++count;
        for (int i = 0; i < 60; ++i, ++count)
            UiImage(world, strip->gameObject(), {(i % 20) * 70.0f - 100, (i / 20) * 120.0f, 64, 100}, card);
        // Fill bars and plain boxes.
        for (int i = 0; i < 40; ++i, ++count) {
            engine::Image* bar =
                UiImage(world, root, {40, 40.0f + i * 13, 1000, 10}, nullptr, {0.2f, 0.8f, 0.3f, 1});
            bar->type = engine::Image::Type::Filled;
            // Runs from 0.25 to 0.952, so no bar is empty or full.
            bar->fillAmount = 0.25f + 0.018f * i;
        }
        // Tops the count up to 300: 1 bar, 192 icons and labels, the strip, 60 cards and 40 fill
        // bars make 294, which leaves 6 boxes. Elements added above reduce these, and past 300 the
        // total is no longer fixed.
        while (count < 300) {
            UiImage(world, root, {(count % 10) * 108.0f, 560, 100, 30}, nullptr, {0.9f, 0.3f, 0.3f, 0.8f});
            ++count;
        }
    }

    // Declared ahead of world so that the files are there before the world is built and are
    // deleted after it is gone.
    BenchAssets assets;
    engine::World world;
    // Not owned: the world made these components, and the pointers are good as long as it lives.
    std::vector<engine::SkeletonAnimation*> dancers;
};

void BM_SceneFrame(benchmark::State& state) {
    BusyScene scene;
    engine::SceneRenderer renderer;
    engine::SoftwareRenderer device;
    engine::DrawList list;
    for (auto _ : state) {
        // The world is not stepped in the loop, so the same moment is drawn in all iterations.
        renderer.Render(scene.world, list, kWidth, kHeight);
        device.BeginFrame(kWidth, kHeight, renderer.clearColor(scene.world));
        device.Submit(list);
        device.EndFrame();
    }
    state.counters["vertices"] = static_cast<double>(list.vertices().size());
    state.counters["threads"] = device.threads();
}
// Wall time is reported because the rasteriser may use several threads, whose work the main
// thread's CPU time would miss.
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The scene walk and the draw list alone, without rasterising.
void BM_SceneDrawList(benchmark::State& state) {
    BusyScene scene;
    engine::SceneRenderer renderer;
    engine::DrawList list;
    for (auto _ : state) {
        renderer.Render(scene.world, list, kWidth, kHeight);
        benchmark::DoNotOptimize(list.commands().data());
    }
}
BENCHMARK(BM_SceneDrawList)->Unit(benchmark::kMicrosecond);

void BM_PoseOneSkeleton(benchmark::State& state) {
    BusyScene scene;
    engine::SkeletonAnimation* dancer = scene.dancers.front();
    for (auto _ : state) {
        // Called directly rather than through World::Step, which would bring the rest of the scene
        // into the figure.
        dancer->Update();
        benchmark::DoNotOptimize(dancer->skeleton().bones().back().world);
    }
}
BENCHMARK(BM_PoseOneSkeleton)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
