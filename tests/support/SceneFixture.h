// A small scene to draw in tests: a 100 × 100 pixel Screen, a current World whose main camera sees
// 10 × 10 world units centred on the origin (10 pixels per unit, black background), resource roots
// in a temp folder that tests fill with PNG and JSON files, and a frame drawn by the software
// renderer read back in target pixels (origin bottom-left).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../engine/render/RenderTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/Resources.h"
#include "support/TempFolder.h"

namespace testing_support {

class SceneFixture : public ::testing::Test {
  protected:
    static constexpr int kSize = 100;
    static constexpr float kPixelsPerUnit = 10;

    using Rgba = engine::test::Rgba;

    void SetUp() override {
        engine::Screen::SetSize(kSize, kSize);
        world.MakeCurrent();
        engine::RegisterEngineComponents();
        engine::Resources::Instance().SetRoots({dir.path()});
        camera = world.CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
        camera->orthographicSize = 5;
        camera->backgroundColor = engine::Color::Black();
    }
    void TearDown() override {
        engine::Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
        engine::Screen::Reset();
    }

    engine::test::Frame Draw() {
        scene.Render(world, list, kSize, kSize);
        return engine::test::Render(renderer, list, kSize, kSize, scene.clearColor(world));
    }
    // The pixel under a world point (camera at the origin).
    static Rgba AtWorld(const engine::test::Frame& f, engine::Vec2 p) {
        return f.At(static_cast<int>((p.x + 5) * kPixelsPerUnit),
                    static_cast<int>((p.y + 5) * kPixelsPerUnit));
    }

    // A sprite of one colour, w × h texels at 10 texels per world unit.
    static engine::SpritePtr Solid(Rgba c, int w = 10, int h = 10, engine::Vec2 pivot = {0.5f, 0.5f}) {
        auto s = std::make_shared<engine::Sprite>(
            engine::test::WholeSprite(engine::test::SolidTexture(w, h, c), kPixelsPerUnit));
        s->pivot = pivot;
        return s;
    }

    engine::SpriteRenderer* AddSprite(const std::string& name, engine::Vec2 at, engine::SpritePtr sprite,
                                      int order = 0, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = world.CreateGameObject(name, parent);
        o->transform().SetPosition({at.x, at.y, 0});
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        r->sprite = std::move(sprite);
        r->sortingOrder = order;
        return r;
    }

    void WriteText(const std::string& rel, const std::string& text) {
        const auto p = dir.path() / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // A PNG whose texel (x, y), y from the top row, is texel(x, y).
    void WriteImage(const std::string& rel, int w, int h, const std::function<Rgba(int, int)>& texel) {
        const auto p = dir.path() / rel;
        std::filesystem::create_directories(p.parent_path());
        const auto t = engine::test::MakeTexture(w, h, texel);
        ASSERT_TRUE(engine::WritePng(p.string(), w, h, t->rgba));
    }
    void WriteSolidImage(const std::string& rel, int w, int h, Rgba c) {
        WriteImage(rel, w, h, [c](int, int) { return c; });
    }

    TempFolder dir;
    engine::World world;
    engine::Camera* camera = nullptr;
    engine::SceneRenderer scene;
    engine::SoftwareRenderer renderer{{.threads = 1}};
    engine::DrawList list;
};

inline constexpr engine::test::Rgba kRed{255, 0, 0, 255};
inline constexpr engine::test::Rgba kGreen{0, 255, 0, 255};
inline constexpr engine::test::Rgba kBlue{0, 0, 255, 255};
inline constexpr engine::test::Rgba kBlack{0, 0, 0, 255};

}  // namespace testing_support
