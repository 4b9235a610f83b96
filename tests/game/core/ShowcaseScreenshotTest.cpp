// The showcase as a player sees it: a headless screenshot through the driver, checked at points
// whose colour the scene fixes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/resources/ImageDecoder.h"
#include "support/TempFolder.h"

namespace {

struct Rgb {
    int r, g, b;
};

class ShowcaseScreenshot : public ::testing::Test {
  protected:
    testing_support::TempFolder dir;
    std::vector<nlohmann::json> answers;
    std::shared_ptr<engine::Texture> shot;

    void SetUp() override {
        const auto png = (dir.path() / "shot.png").string();
        std::ofstream(dir.path() / "in.txt") << R"({"cmd":"advance","seconds":0.5})"
                                             << "\n"
                                             << R"({"cmd":"find","name":"ButtonTap"})"
                                             << "\n"
                                             << R"({"cmd":"find","name":"ButtonReset"})"
                                             << "\n"
                                             << R"({"cmd":"screenshot","file":")" << png << "\"}\n";
        std::string cmd = std::string(BEATSTAGE_BINARY) +
                          " --headless --driver --scene Scenes/Showcase --data-dir " + dir.path().string() +
                          " < " + (dir.path() / "in.txt").string() + " 2>/dev/null";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        char buf[65536];
        while (fgets(buf, sizeof buf, p)) answers.push_back(nlohmann::json::parse(buf));
        ASSERT_EQ(pclose(p), 0);
        ASSERT_EQ(answers.size(), 4u);
        std::ifstream in(png, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        shot = engine::DecodeImage(bytes.str(), "shot.png");
        ASSERT_NE(shot, nullptr);
    }

    // A point in screen pixels, origin bottom-left.
    Rgb At(float x, float y) const {
        const uint8_t* p = shot->Pixel(static_cast<int>(x), shot->height - 1 - static_cast<int>(y));
        return {p[0], p[1], p[2]};
    }
    // Left of the label, inside the button's face.
    Rgb ButtonFace(const nlohmann::json& find) const {
        const auto& r = find["screen"];
        return At(r[0].get<float>() + r[2].get<float>() * 0.12f,
                  r[1].get<float>() + r[3].get<float>() * 0.55f);
    }
};

TEST_F(ShowcaseScreenshot, IsAFullSizePngWithTheColoursTheSceneDescribes) {
    EXPECT_EQ(shot->width, 1080);
    EXPECT_EQ(shot->height, 2520);

    Rgb sky = At(20, 2500);  // the camera's clear colour #2a2050
    EXPECT_NEAR(sky.r, 0x2a, 3);
    EXPECT_NEAR(sky.g, 0x20, 3);
    EXPECT_NEAR(sky.b, 0x50, 3);

    Rgb tap = ButtonFace(answers[1]);  // yellow #ffd23f
    EXPECT_GT(tap.r, 200);
    EXPECT_GT(tap.g, 160);
    EXPECT_LT(tap.b, 110);
    Rgb reset = ButtonFace(answers[2]);  // teal #3ec1c9
    EXPECT_LT(reset.r, 110);
    EXPECT_GT(reset.g, 150);
    EXPECT_GT(reset.b, 150);

    // The tile map's bottom row is stone: grey, neither sky nor grass.
    Rgb stone = At(54, 472);
    EXPECT_NEAR(stone.r, stone.g, 30);
    EXPECT_NEAR(stone.g, stone.b, 40);
    EXPECT_GT(stone.r, 90);
}

}  // namespace
