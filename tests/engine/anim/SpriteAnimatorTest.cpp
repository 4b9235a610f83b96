/*
 * Runs sprite animators inside a small scene and compares the renderer's sprite, transform and
 * colour with the keys of JSON controllers. SetUp writes the images and the controller to disk,
 * AddCat attaches an animator to a renderer without a sprite, and world.Step moves the clock.
 * Expected values are worked out by hand from the key times, covering looping, held ends, stepped
 * frame rates and restarts through Play. Faulty controllers must leave the animator without a
 * state and log where the fault is.
 */
#include <gtest/gtest.h>

#include "engine/anim/SpriteAnimator.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "support/SceneFixture.h"

namespace engine {
namespace {

using test::Rgba;
using testing_support::kBlue;
using testing_support::kGreen;
using testing_support::kRed;

// "idle" walks right and back over a second, switching sprite half way and fading out; "jump"
// holds its start until half a second, then stays at its end.
const char* kCat = R"({
  "states": [
    {"name": "idle", "length": 1, "keys": [
      {"time": 0, "sprite": "Art/red", "position": [0, 0], "color": "#ffffffff"},
      {"time": 0.5, "sprite": "Art/parts,blue", "position": [2, 0]},
      {"time": 1, "position": [0, 0], "color": [1, 1, 1, 0.5]}]},
    {"name": "jump", "loop": false, "keys": [
      {"time": 0, "scale": [1, 1], "rotation": 0, "position": [0, 0], "interpolation": "stepped"},
      {"time": 0.5, "scale": [2, 2], "rotation": 90, "position": [0, 3]}]}
  ]
})";

// Provides two sprites to compare against and a renderer that starts with none, so a sprite found
// on it came from a key.
class SpriteAnimatorTest : public testing_support::SceneFixture {
  protected:
    void SetUp() override {
        // The base fixture goes first; the writes below need its folder, and the sprites can be
        // loaded only once their files exist.
        SceneFixture::SetUp();
        WriteSolidImage("Art/red.png", 10, 10, kRed);
        // Left half green, right half blue. The sub-sprite's rect starts at x = 10, so a wrong
        // rect would show green.
        WriteImage("Art/parts.png", 20, 10, [](int x, int) { return x < 10 ? kGreen : kBlue; });
        WriteText("Art/parts.sprite.json",
                  R"({"pixelsPerUnit": 10, "sprites": [{"name": "blue", "rect": [10, 0, 10, 10]}]})");
        WriteText("Anim/cat.json", kCat);
        // These pointers are compared with renderer->sprite directly, so the animator has to end
        // up with the same sprite objects, not equal copies.
        red = Resources::Instance().LoadSprite("Art/red");
        blue = Resources::Instance().LoadSubSprite("Art/parts", "blue");
    }

    // Leaves the new renderer in the fixture's renderer member, replacing the previous one. The
    // controller name is set before the next world.Step, which is when the tests expect it to take
    // effect.
    SpriteAnimator* AddCat(const std::string& controller = "Anim/cat") {
        renderer = AddSprite("cat", {0, 0}, nullptr);
        auto* animator = renderer->gameObject()->AddComponent<SpriteAnimator>();
        animator->controller = controller;
        return animator;
    }

    SpritePtr red, blue;
    SpriteRenderer* renderer = nullptr;
};

TEST_F(SpriteAnimatorTest, TheDefaultStatePlaysItsKeysOverTimeAndLoops) {
    SpriteAnimator* cat = AddCat();
    struct Step {
        double dt;
        // Points at the fixture's red or blue member.
        SpritePtr* sprite;
        float x, alpha;
    };
    // The clock reads 0.25, 0.75, 1.25 and 1.5, and the last two wrap to 0.25 and 0.5. The middle
    // key has no colour, so alpha runs straight from 1 to 0.5 over the whole second: at 0.75 it is
    // 1 - 0.5 * 0.75 = 0.625, while x is already halfway back from 2 to 0.
    const Step steps[] = {
        {0.25, &red, 1, 0.875f}, {0.5, &blue, 1, 0.625f}, {0.5, &red, 1, 0.875f}, {0.25, &blue, 2, 0.75f}};
    double time = 0;
    for (const Step& s : steps) {
        world.Step(s.dt);
        time += s.dt;
        EXPECT_EQ(cat->currentState(), "idle");
        EXPECT_EQ(renderer->sprite, *s.sprite) << "at " << time;
        EXPECT_NEAR(renderer->transform().localPosition().x, s.x, 1e-4f) << "at " << time;
        EXPECT_NEAR(renderer->color.a, s.alpha, 1e-4f) << "at " << time;
    }
    // What is drawn follows: the blue sprite at x = 2, faded over black.
    EXPECT_RGBA_NEAR(AtWorld(Draw(), {2, 0}), (Rgba{0, 0, 191, 255}), 2);
}

TEST_F(SpriteAnimatorTest, PlayStartsAStateFromItsStartAndAStateThatDoesNotLoopHoldsItsEnd) {
    SpriteAnimator* cat = AddCat();
    // Idle has moved x to 1 by now, so the position check after Play can tell a fresh pose from a
    // leftover one.
    world.Step(0.25);
    cat->Play("jump");
    EXPECT_EQ(cat->currentState(), "jump");
    EXPECT_EQ(cat->stateTime(), 0);
    EXPECT_EQ(renderer->transform().localPosition(), (Vec3{0, 0, 0}));  // applied at once

    world.Step(0.4);  // stepped keys hold
    // At 0.4 of 0.5 s a linear blend would already show a scale of 1.8; the first key's stepped
    // mode holds 1 until the second key is reached.
    EXPECT_EQ(renderer->transform().localScale(), (Vec2{1, 1}));
    EXPECT_EQ(renderer->transform().localRotation(), 0);
    EXPECT_FALSE(cat->finished());
    cat->speed = 2;
    // Speed scales only the time that passes from now on: 0.4 + 0.25 * 2 = 0.9.
    world.Step(0.25);  // 0.9 s into a half-second state
    EXPECT_EQ(renderer->transform().localScale(), (Vec2{2, 2}));
    EXPECT_EQ(renderer->transform().localRotation(), 90);
    EXPECT_EQ(renderer->transform().localPosition(), (Vec3{0, 3, 0}));
    EXPECT_TRUE(cat->finished());
    EXPECT_EQ(renderer->sprite, red);  // jump keys no sprite: idle's stays

    // Playing the state that is already current still restarts it and clears finished.
    cat->Play("jump");
    EXPECT_EQ(renderer->transform().localScale(), (Vec2{1, 1}));
    EXPECT_FALSE(cat->finished());
}

// At its own frame rate a state holds each pose until the next step, so the frames between two
// steps draw the same picture; the steps keep the state's clock, whatever the frame times.
TEST_F(SpriteAnimatorTest, AStateWithAFrameRateMovesInStepsOnItsOwnClock) {
    // Neither "loop" nor a default state is given, so the first state plays and wraps after 2 s.
    WriteText("Anim/stepped.json", R"({"states": [{"name": "slide", "length": 2, "frameRate": 4, "keys": [
      {"time": 0, "position": [0, 0]}, {"time": 2, "position": [8, 0]}]}]})");
    SpriteAnimator* slider = AddCat("Anim/stepped");
    struct Step {
        double dt;
        float x;  // 4 units a second, shown at the last quarter second
    };
    // The clock reads 0.1, 0.2, 0.3, 0.45, 0.5, 1.2 and 2.25. Rounded down to quarter seconds and
    // multiplied by 4, 0.45 shows 0.25 * 4 = 1 and 1.2 shows 1.0 * 4 = 4; 2.25 wraps to 0.25 and
    // shows 1 again.
    const Step steps[] = {{0.1, 0}, {0.1, 0}, {0.1, 1}, {0.15, 1}, {0.05, 2}, {0.7, 4}, {1.05, 1}};
    double time = 0;
    for (const Step& s : steps) {
        world.Step(s.dt);
        time += s.dt;
        EXPECT_EQ(slider->currentState(), "slide");
        EXPECT_NEAR(renderer->transform().localPosition().x, s.x, 1e-4f) << "at " << time;
    }
}

TEST_F(SpriteAnimatorTest, AnUnknownStateIsLoggedAndTheCurrentOneGoesOn) {
    SpriteAnimator* cat = AddCat();
    world.Step(0.25);
    // Starts after the first step, so the messages it holds come from Play and not from loading
    // the controller.
    log::Capture capture;
    cat->Play("fly");
    EXPECT_TRUE(capture.Contains("ANIM: unknown state 'fly'")) << capture.text();
    EXPECT_TRUE(capture.Contains("Anim/cat.json")) << capture.text();
    EXPECT_EQ(cat->currentState(), "idle");
    EXPECT_FLOAT_EQ(cat->stateTime(), 0.25f);
}

// Loads one broken controller per case and looks for the message text. Faults in the content are
// located by a JSON path; text that does not parse has no such path and is located by line
// instead.
TEST_F(SpriteAnimatorTest, FaultyControllersAreRefusedNamingTheFileAndPlace) {
    struct Case {
        const char* text;  // null: no file at all
        const char* expected;
    };
    const Case cases[] = {
        {"{\"states\": [\n  {\"name\": \"a\", \"keys\": [}]}", "Anim/bad.json:2:"},
        {R"({"states": [{"name": "a", "keys": [{"time": 0, "positon": [0, 0]}]}]})",
         "Anim/bad.json: at /states/0/keys/0/positon: unknown key property 'positon'"},
        {R"({"states": [{"name": "a", "keys": [{"time": 0, "sprite": "Art/nothing"}]}]})",
         "Anim/bad.json: at /states/0/keys/0/sprite: no sprite 'Art/nothing'"},
        {R"({"states": [{"name": "a", "keys": [{"time": 0.5, "scale": [1, 1]}, {"time": 0.2, "scale": [2, 2]}]}]})",
         "Anim/bad.json: at /states/0/keys/1/time: keys must be in time order"},
        {R"({"states": [{"name": "a", "keys": [{"time": 0, "color": "#12"}]}]})",
         "Anim/bad.json: at /states/0/keys/0/color"},
        {R"({"default": "run", "states": [{"name": "a", "keys": []}]})",
         "Anim/bad.json: at /default: unknown state 'run'"},
        {R"({"states": [{"name": "a", "keys": []}, {"name": "a", "keys": []}]})",
         "Anim/bad.json: at /states/1/name: duplicate state 'a'"},
        {R"({"states": []})", "Anim/bad.json: at /states: a controller needs at least one state"},
        {R"({"states": [{"name": "a", "frameRate": -2, "keys": []}]})",
         "Anim/bad.json: at /states/0/frameRate: frameRate must not be negative"},
        {nullptr, "animator controller 'Anim/bad' not found"},
    };
    for (const Case& c : cases) {
        // Removing a file that is not there is no error, so the first round passes too. For the
        // null case this leaves the path empty.
        std::filesystem::remove(dir.path() / "Anim/bad.json");
        if (c.text) WriteText("Anim/bad.json", c.text);
        log::Capture capture;
        // The same controller path is used in each round, so a failed load must not be remembered,
        // or later cases would report the earlier fault.
        SpriteAnimator* cat = AddCat("Anim/bad");
        world.Step(0.1);
        EXPECT_TRUE(capture.Contains(c.expected)) << capture.text();
        EXPECT_TRUE(capture.Contains("ANIM: ")) << capture.text();
        EXPECT_EQ(cat->currentState(), "");
        // Takes the refused animator out of the world so that it is not stepped along with the
        // next case's.
        world.DestroyImmediate(cat->gameObject());
    }
}

}  // namespace
}  // namespace engine
