/*
 * Covers the skeleton parser from both sides. One test reads the pose skeleton and checks the
 * resulting data, with names turned into indices and defaults filled in. The others feed it faulty
 * text and check the ContentError it throws: text that is not valid JSON is reported by line and
 * column, while valid JSON with wrong content is reported by the path of the faulty value. The
 * exact messages are part of what is checked, so rewording one in the parser means changing it
 * here.
 */
#include <gtest/gtest.h>

#include "SkeletonFixtures.h"
#include "engine/anim/SkeletonJson.h"
#include "engine/core/ContentError.h"

namespace engine {
namespace {

TEST(SkeletonJson, ReadsBonesSlotsAttachmentsAndAnimations) {
    SkeletonData data = ParseSkeleton(test::kPoseSkeleton, "Anim/pose.json");

    EXPECT_EQ(data.fileName, "Anim/pose.json");
    EXPECT_EQ(data.name, "pose");
    ASSERT_EQ(data.bones.size(), 3u);
    // Parents are stored as indices into the bone list, with -1 for a bone without one.
    EXPECT_EQ(data.bones[0].parent, -1);
    EXPECT_EQ(data.bones[1].parent, 0);
    // The fields run x, y, rotation, scaleX, scaleY. "w" below gives none of them and so gets the
    // default transform.
    EXPECT_EQ(data.bones[1].setup, (BoneTransform{1, 2, 10, 2, 1}));
    EXPECT_EQ(data.bones[2].setup, BoneTransform{});

    ASSERT_EQ(data.slots.size(), 1u);
    const SlotData& slot = data.slots[0];
    EXPECT_EQ(slot.bone, 1);
    EXPECT_EQ(slot.color, Color::FromRGBA(0xffffff80));
    ASSERT_EQ(slot.attachments.size(), 2u);
    // slot.attachment is an index into slot.attachments, not a name.
    EXPECT_EQ(slot.attachments[slot.attachment].name, "a");
    // "a" gives no pivot, so it gets the centre.
    EXPECT_EQ(slot.attachments[0].pivot, Vec2(0.5f, 0.5f));

    const Animation* lin = data.FindAnimation("lin");
    ASSERT_NE(lin, nullptr);
    // The rotate and scale keys end at 1 and the translate keys at 2, so 2 wins.
    EXPECT_FLOAT_EQ(lin->duration, 2);  // the last key of any timeline
    EXPECT_EQ(lin->rotates.size(), 1u);
    EXPECT_EQ(lin->translates.size(), 1u);
    EXPECT_EQ(lin->scales.size(), 1u);
    // A written duration is kept although the last key is at 1.
    EXPECT_FLOAT_EQ(data.FindAnimation("padded")->duration, 4);
    EXPECT_EQ(data.FindAnimation("step")->rotates[0].keys[0].interpolation, Interpolation::Stepped);
    EXPECT_EQ(data.FindAnimation("nope"), nullptr);

    const Animation* look = data.FindAnimation("look");
    ASSERT_EQ(look->attachments.size(), 1u);
    // Attachment keys hold an index into the slot's list too: "a" is 0 and "b" is 1, which leaves
    // -1 free to mean nothing shown.
    EXPECT_EQ(look->attachments[0].keys[0].value, 1);   // "b"
    EXPECT_EQ(look->attachments[0].keys[1].value, -1);  // null hides
}

TEST(SkeletonJson, SyntaxErrorNamesFileLineAndColumn) {
    // The comma after "root" is the fault, but the parser notices it at the closing brace: four
    // spaces, then {"name": "root", take columns 5 to 20, and the brace is at 21.
    const char* text = "{\n  \"bones\": [\n    {\"name\": \"root\",}\n  ]\n}";
    try {
        ParseSkeleton(text, "Anim/broken.json");
        // Reached only if nothing was thrown; without it the test would pass when the parser
        // accepts the text.
        FAIL() << "expected a ContentError";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file, "Anim/broken.json");
        EXPECT_EQ(e.line, 3);
        EXPECT_EQ(e.column, 21);
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix and leaves the JSON library's own wording after it unchecked.
        EXPECT_EQ(std::string(e.what()).rfind("Anim/broken.json:3:21: ", 0), 0u) << e.what();
    }
}

// One faulty skeleton and the error it must give. The path is a JSON pointer: keys and array
// indices separated by slashes, and empty for the whole document.
struct SchemaErrorCase {
    const char* label;
    const char* text;
    const char* path;
    const char* message;
};

class SkeletonSchemaError : public testing::TestWithParam<SchemaErrorCase> {};

TEST_P(SkeletonSchemaError, NamesFileAndJsonPath) {
    const SchemaErrorCase& c = GetParam();
    try {
        ParseSkeleton(c.text, "bad.json");
        FAIL() << "expected a ContentError";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file, "bad.json");
        EXPECT_EQ(e.path, c.path);
        EXPECT_EQ(e.message, c.message);
        // An empty path stays empty in the error's field but is shown as "/" in its text, so a
        // fault at the top level reads "bad.json: at /: ...".
        std::string shownPath = *c.path ? c.path : "/";
        EXPECT_EQ(std::string(e.what()), "bad.json: at " + shownPath + ": " + c.message);
    }
}

// Plain string literals placed side by side join into one text, which is how ROOT is spliced in
// between raw literals.
#define ROOT R"({"name": "root"})"
// Wraps a timeline object into a whole skeleton with one bone and one animation, "idle". ROOT is
// expanded where this macro is used, so both must stay defined until the table ends. The four
// closing braces end the root bone's parent object, "idle", "animations" and the document.
#define IDLE_ON_ROOT(timelines) \
    R"({"bones": [)" ROOT R"(], "animations": {"idle": {"bones": {"root": )" timelines "}}}}"

// Each text is valid JSON with one fault, so the error carries a path. Where the path points
// depends on the fault: a missing key is reported at the object that lacks it, such as
// ".../rotate/0" for a key without a value; a wrong value at the value itself; an unknown bone,
// slot or timeline name used as a key at that key. In KeysOutOfOrder the second key, index 1, has
// time 0.25 after 0.5, so the path ends in "rotate/1/time". A parent listed too late gets a
// different message from one that doesn't exist.
INSTANTIATE_TEST_SUITE_P(
    Faults, SkeletonSchemaError,
    testing::Values(
        SchemaErrorCase{"NotAnObject", "[]", "", "expected an object, got array"},
        SchemaErrorCase{"NoBones", "{}", "", "missing 'bones'"},
        SchemaErrorCase{"WrongValueType", R"({"bones": [{"name": "root", "x": "left"}]})", "/bones/0/x",
                        "expected a number, got string"},
        SchemaErrorCase{"DuplicateBone", R"({"bones": [)" ROOT "," ROOT "]}", "/bones/1/name",
                        "duplicate bone 'root'"},
        SchemaErrorCase{"MissingParent", R"({"bones": [)" ROOT R"(, {"name": "arm", "parent": "hip"}]})",
                        "/bones/1/parent", "parent bone 'hip' not found"},
        SchemaErrorCase{"ParentAfterChild", R"({"bones": [{"name": "arm", "parent": "root"}, )" ROOT "]}",
                        "/bones/0/parent",
                        "parent bone 'root' comes after this bone; list parents before their children"},
        SchemaErrorCase{"SlotOnMissingBone",
                        R"({"bones": [)" ROOT R"(], "slots": [{"name": "s", "bone": "arm"}]})",
                        "/slots/0/bone", "unknown bone 'arm'"},
        SchemaErrorCase{"BadColour",
                        R"({"bones": [)" ROOT
                        R"(], "slots": [{"name": "s", "bone": "root", "color": "red"}]})",
                        "/slots/0/color", R"(expected a colour "RRGGBBAA" or "RRGGBB", got "red")"},
        SchemaErrorCase{"SetupAttachmentMissing",
                        R"({"bones": [)" ROOT
                        R"(], "slots": [{"name": "s", "bone": "root", "attachment": "hat"}]})",
                        "/slots/0/attachment", "slot 's' has no attachment 'hat'"},
        SchemaErrorCase{
            "TimelineOnUnknownBone",
            R"({"bones": [)" ROOT
            R"(], "animations": {"idle": {"bones": {"arm": {"rotate": [{"time": 0, "value": 1}]}}}}})",
            "/animations/idle/bones/arm", "unknown bone 'arm'"},
        SchemaErrorCase{
            "TimelineOnUnknownSlot",
            R"({"bones": [)" ROOT
            R"(], "animations": {"idle": {"slots": {"hat": {"color": [{"time": 0, "value": "ffffff"}]}}}}})",
            "/animations/idle/slots/hat", "unknown slot 'hat'"},
        SchemaErrorCase{"AttachmentKeyUnknown",
                        R"({"bones": [)" ROOT R"(], "slots": [{"name": "s", "bone": "root"}],
                            "animations": {"idle": {"slots": {"s": {"attachment": [{"time": 0, "value": "hat"}]}}}}})",
                        "/animations/idle/slots/s/attachment/0/value", "slot 's' has no attachment 'hat'"},
        SchemaErrorCase{
            "KeysOutOfOrder",
            IDLE_ON_ROOT(R"({"rotate": [{"time": 0.5, "value": 0}, {"time": 0.25, "value": 1}]})"),
            "/animations/idle/bones/root/rotate/1/time",
            "key time 0.25 comes before the previous key's 0.5; keys must be in time order"},
        SchemaErrorCase{"BadInterpolation",
                        IDLE_ON_ROOT(R"({"rotate": [{"time": 0, "value": 0, "interpolation": "smooth"}]})"),
                        "/animations/idle/bones/root/rotate/0/interpolation",
                        R"(unknown interpolation 'smooth' (expected "linear" or "stepped"))"},
        SchemaErrorCase{"TranslateNotAPair", IDLE_ON_ROOT(R"({"translate": [{"time": 0, "value": [1]}]})"),
                        "/animations/idle/bones/root/translate/0/value", "expected [x, y]"},
        SchemaErrorCase{"KeyWithoutValue", IDLE_ON_ROOT(R"({"rotate": [{"time": 0}]})"),
                        "/animations/idle/bones/root/rotate/0", "missing 'value'"},
        SchemaErrorCase{"EmptyTimeline", IDLE_ON_ROOT(R"({"rotate": []})"),
                        "/animations/idle/bones/root/rotate", "a timeline needs at least one key"},
        SchemaErrorCase{"MisspeltTimeline", IDLE_ON_ROOT(R"({"rotation": [{"time": 0, "value": 1}]})"),
                        "/animations/idle/bones/root/rotation",
                        "unknown bone timeline 'rotation' (expected rotate, translate or scale)"}),
    [](const testing::TestParamInfo<SchemaErrorCase>& info) { return std::string(info.param.label); });

#undef IDLE_ON_ROOT
#undef ROOT

}  // namespace
}  // namespace engine
