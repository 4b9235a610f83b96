// Cost of posing one character-sized skeleton (25 bones, every bone animated) and of building its
// mesh, as a SkeletonAnimation component does once per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonJson.h"

namespace {

// Times the two halves of a skeleton's frame without a world, files or renderer. MakeSkeletonText
// writes a skeleton as JSON, and PosedCharacter parses it and ties a Skeleton and an
// AnimationState to the shared data. BM_PoseSkeleton repeats the whole posing sequence, whereas
// BM_BuildSkeletonMesh poses once and repeats the mesh building alone. In both, the state is
// advanced, then applied to the skeleton, and the world transforms are worked out last, since they
// derive from what was applied.
constexpr int kBoneCount = 25;

// Bones, slots and timelines refer to one another by this name, so all three must take it from
// here: 7 gives "b7".
std::string BoneName(int index) {
    std::string name = std::to_string(index);
    name.insert(name.begin(), 'b');
    return name;
}

// A root with four limbs of six bones each; one slot per bone; one animation keying every bone
// with rotation, translation and scale.
std::string MakeSkeletonText() {
    nlohmann::json bones = nlohmann::json::array({{{"name", "b0"}}});
    nlohmann::json slots = nlohmann::json::array();
    nlohmann::json timelines = nlohmann::json::object();
    for (int i = 1; i < kBoneCount; ++i) {
        int parent = (i - 1) % 6 == 0 ? 0 : i - 1;
        bones.push_back({{"name", BoneName(i)},
                         {"parent", BoneName(parent)},
                         {"x", 20},
                         {"rotation", (i * 37) % 360},
                         {"length", 20}});
    }
    for (int i = 0; i < kBoneCount; ++i) {
        std::string bone = BoneName(i);
        slots.push_back(
            {{"name", bone},
             {"bone", bone},
             {"attachment", "img"},
             {"attachments",
              {{"img",
                {{"sprite", i % 2 ? "sheet/a" : "sheet/b"}, {"width", 20}, {"height", 8}, {"x", 10}}}}}});
        // The stepped key holds -20 from 0.5 until the key at 1, so rotation covers a held stretch
        // as well as blended ones.
        timelines[bone] = {{"rotate",
                            {{{"time", 0}, {"value", 0}},
                             {{"time", 0.25}, {"value", 30}},
                             {{"time", 0.5}, {"value", -20}, {"interpolation", "stepped"}},
                             {{"time", 1}, {"value", 0}}}},
                           {"translate",
                            {{{"time", 0}, {"value", {0, 0}}},
                             {{"time", 0.5}, {"value", {2, 3}}},
                             {{"time", 1}, {"value", {0, 0}}}}},
                           {"scale",
                            {{{"time", 0}, {"value", {1, 1}}},
                             {{"time", 0.5}, {"value", {1.1, 0.9}}},
                             {{"time", 1}, {"value", {1, 1}}}}}};
    }
    nlohmann::json doc = {
        {"bones", bones}, {"slots", slots}, {"animations", {{"dance", {{"bones", timelines}}}}}};
    return doc.dump();
}

// Member order matters: sprite is set before skeleton, whose resolver reads it through this, and
// data before the skeleton and state built from it. The resolver ignores the name asked for, so
// "sheet/a" and "sheet/b" both yield the one sprite.
struct PosedCharacter {
    PosedCharacter()
        : data(std::make_shared<const engine::SkeletonData>(
              engine::ParseSkeleton(MakeSkeletonText(), "bench.json"))),
          skeleton(data, [this](const std::string&) { return sprite; }),
          state(data) {
        state.SetAnimation(0, "dance", true);
    }

    // Static, as it runs while the struct's first member is being set. The texture gets a size but
    // no pixels, because nothing is drawn; the rect spans 64/256 of its width and 32/256 of its
    // height.
    static engine::SpritePtr MakeSprite() {
        auto texture = std::make_shared<engine::Texture>();
        texture->width = texture->height = 256;
        auto s = std::make_shared<engine::Sprite>();
        s->texture = texture;
        s->rect = {0, 0, 64, 32};
        return s;
    }

    engine::SpritePtr sprite = MakeSprite();
    std::shared_ptr<const engine::SkeletonData> data;
    engine::Skeleton skeleton;
    engine::AnimationState state;
};

void BM_PoseSkeleton(benchmark::State& bench) {
    PosedCharacter character;
    for (auto _ : bench) {
        // Time moves on in each iteration, so the pose keeps changing; about 60 iterations play
        // the one-second animation through, and looping lets it go on.
        character.state.Update(1.0f / 60);
        character.state.Apply(character.skeleton);
        character.skeleton.UpdateWorldTransforms();
        benchmark::DoNotOptimize(character.skeleton.bones().back().world);
    }
}
// With no unit set, the result is in nanoseconds.
BENCHMARK(BM_PoseSkeleton);

void BM_BuildSkeletonMesh(benchmark::State& bench) {
    PosedCharacter character;
    // 0.3 s lies between keys in all three timelines, so the mesh is built from a blended pose.
    character.state.Update(0.3f);
    character.state.Apply(character.skeleton);
    character.skeleton.UpdateWorldTransforms();
    engine::SkeletonMesh mesh;
    for (auto _ : bench) {
        character.skeleton.BuildMesh(mesh);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
}
BENCHMARK(BM_BuildSkeletonMesh);

}  // namespace

BENCHMARK_MAIN();
