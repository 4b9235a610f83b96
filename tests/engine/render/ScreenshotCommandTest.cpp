/*
 * Sends screenshot commands as JSON lines to a driver that runs on the headless backend with the
 * software renderer. The fixture builds a small scene whose pixels can be worked out by hand. The
 * tests then decode the written PNG and compare its pixels, or check that a refused command says
 * what was wrong and leaves the driver working.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "RenderTestSupport.h"
#include "engine/backend/headless/HeadlessRendering.h"
#include "engine/core/GameObject.h"
#include "engine/driver/Driver.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ImageDecoder.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using nlohmann::json;

class ScreenshotCommand : public testing::Test {
  protected:
    testing_support::TempFolder data;
    // Filled in by a lambda that runs at once, because the runtime below is built from these
    // options before SetUp starts. For the same reason data has to be declared first.
    LaunchOptions options = [this] {
        LaunchOptions o;
        o.headless = o.driver = true;
        o.dataDir = data.path();
        o.width = 64;
        o.height = 48;
        return o;
    }();
    // The order matters: the backend needs the runtime and the driver needs both. Destruction runs
    // the other way round.
    Runtime runtime{options};
    HeadlessBackend backend{runtime, options.dt};
    Driver driver{runtime, backend};
    HeadlessRendering rendering{{.threads = 1}};

    void SetUp() override {
        // Connects the renderer to the runtime and the driver, so it has to come before any
        // screenshot command.
        rendering.Install(runtime, &driver);
        // A blue background with a red square in the middle: the camera sees 8 units of height.
        auto* camera = runtime.world().CreateGameObject("Main Camera")->AddComponent<Camera>();
        camera->orthographicSize = 4;
        camera->backgroundColor = {0, 0, 1, 1};
        auto* square = runtime.world().CreateGameObject("square")->AddComponent<SpriteRenderer>();
        square->sprite =
            std::make_shared<Sprite>(test::WholeSprite(test::SolidTexture(2, 2, {255, 0, 0, 255}), 1));
    }
    void TearDown() override {
        // Application and Screen keep state outside the fixture, which would otherwise carry over
        // into the next test.
        Application::Instance().Reset();
        Screen::Reset();
    }

    // Goes through text both ways, as a real client would. A reply that is not valid JSON makes
    // parse throw, which fails the test.
    json Send(const json& command) { return json::parse(driver.HandleLine(command.dump())); }
};

TEST_F(ScreenshotCommand, WritesThePngOfTheCurrentFrameAtTheScreenSize) {
    const std::string file = (data.path() / "shot.png").string();
    const json answer = Send({{"cmd", "screenshot"}, {"file", file}});
    ASSERT_TRUE(answer["ok"]) << answer.dump();
    EXPECT_EQ(answer["file"], file);
    EXPECT_EQ(answer["width"], 64);
    EXPECT_EQ(answer["height"], 48);

    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::shared_ptr<Texture> image = DecodeImage(bytes.str(), file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 64);
    EXPECT_EQ(image->height, 48);
    // The decoded rows start at the top, which is what Frame expects, so At counts from the bottom
    // as the scene does.
    const test::Frame frame(image->width, image->height, image->rgba);
    // 6 pixels per unit: the 2-unit square covers pixels 26..37 by 18..29.
    EXPECT_EQ(frame.At(26, 18), (test::Rgba{255, 0, 0, 255}));
    // 48 pixels over 8 units give the 6 per unit, so the square is 12 pixels wide around the
    // centre (32, 24). Two opposite corners are red, while the pixels just left of it, at x = 25,
    // and just above it, at y = 30, are already background.
    EXPECT_EQ(frame.At(37, 29), (test::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(frame.At(25, 24), (test::Rgba{0, 0, 255, 255}));
    EXPECT_EQ(frame.At(32, 30), (test::Rgba{0, 0, 255, 255}));
    EXPECT_EQ(frame.At(2, 45), (test::Rgba{0, 0, 255, 255}));
}

TEST_F(ScreenshotCommand, AFileThatCannotBeWrittenIsAnErrorNamingIt) {
    // The parent folder does not exist, so the file cannot be created, and the error has to
    // contain the full path.
    const std::string file = (data.path() / "no-such-folder" / "shot.png").string();
    const json answer = Send({{"cmd", "screenshot"}, {"file", file}});
    EXPECT_FALSE(answer["ok"]);
    EXPECT_NE(answer["error"].get<std::string>().find(file), std::string::npos) << answer.dump();

    // One command has no file at all, the other gives a number. Both must be answered with an
    // error that mentions the field.
    for (const json& bad : {json{{"cmd", "screenshot"}}, json{{"cmd", "screenshot"}, {"file", 3}}}) {
        const json r = Send(bad);
        EXPECT_FALSE(r["ok"]) << bad.dump();
        EXPECT_NE(r["error"].get<std::string>().find("file"), std::string::npos);
    }
    EXPECT_TRUE(Send({{"cmd", "frames"}, {"n", 1}})["ok"]);  // the driver goes on
}

}  // namespace
}  // namespace engine
