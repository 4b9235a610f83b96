// The text field: what typing, erasing and the length limit make of the text (UTF-8 kept whole),
// and a field in a running world driven as a player would, through taps, typing and keys.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/driver/Driver.h"
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEntry.h"
#include "engine/ui/TextField.h"
#include "support/HeadlessDriverFixture.h"

using namespace engine;
using nlohmann::json;

namespace {

TextEvent Type(std::string text) {
    return {TextEvent::Kind::Insert, std::move(text)};
}
// An erase carries no text; what it removes depends on the entry's content.
const TextEvent kErase{TextEvent::Kind::Erase, {}};

// Runs each edit list on a fresh entry and compares the resulting text. Lengths are in characters:
// with a limit of 2, "ab" less one letter leaves room for one more, so of "€x" only the 3-byte "€"
// gets in.
TEST(TextEntry, EditsKeepWholeCharactersWithinTheLimit) {
    const struct {
        const char* name;
        size_t maxLength;
        std::vector<TextEvent> edits;
        std::string text;
    } cases[] = {
        {"typing appends", 64, {Type("Gym "), Type("jam")}, "Gym jam"},
        {"erase takes the last letter", 64, {Type("abc"), kErase}, "ab"},
        {"erase takes a 2-byte letter whole", 64, {Type("café"), kErase}, "caf"},
        {"erase takes a 3-byte letter whole", 64, {Type("a€"), kErase}, "a"},
        {"erase takes a 4-byte letter whole", 64, {Type("a🎵"), kErase}, "a"},
        {"erase on empty does nothing", 64, {kErase, Type("x"), kErase, kErase}, ""},
        {"the limit counts characters, not bytes", 3, {Type("ééééé")}, "ééé"},
        {"past the limit typing is dropped", 4, {Type("abc"), Type("de"), Type("f")}, "abcd"},
        {"erasing makes room again", 2, {Type("ab"), kErase, Type("€x")}, "a€"},
        {"stray bytes are left out",
         64,
         {Type("a\xff"
               "b\x80"
               "c")},
         "abc"},
        {"a cut-off sequence is left out", 64, {Type("a\xe2\x82")}, "a"},
        {"overlong and surrogate forms are left out",
         64,
         {Type("a\xc0\xaf"
               "b\xed\xa0\x80"
               "c")},
         "abc"},
        {"control characters are left out", 64, {Type("one\nline\ttab\x7f")}, "onelinetab"},
        {"a zero limit takes nothing", 0, {Type("a")}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextEntry entry(c.maxLength);
        // Apply returns true for a commit, as checked below, so plain edits must return false.
        for (const TextEvent& e : c.edits) EXPECT_FALSE(entry.Apply(e));
        EXPECT_EQ(entry.text(), c.text);
        // Holds even where the byte count is larger: "ééé" is 6 bytes but has length 3.
        EXPECT_LE(entry.length(), c.maxLength);
    }
    TextEntry entry;
    EXPECT_TRUE(entry.Apply({TextEvent::Kind::Commit, {}}));
    // Lowering the limit also cuts text that is already there, not just later typing.
    entry.SetText("too long for five");
    entry.SetMaxLength(5);
    EXPECT_EQ(entry.text(), "too l");
}

// Builds a field in the headless world: a box with an Image and the TextField, and a child label
// with the Text. The field is handed neither the Image nor the Text, yet the tests see it drive
// both. Tests send driver commands as JSON lines and read the result from the components.
class TextFieldTest : public testing_support::HeadlessDriverFixture {
  protected:
    void SetUp() override {
        World& w = runtime.world();
        GameObject* canvas = w.CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* box = w.CreateGameObject("field_name", canvas);
        RectTransform& r = box->transform().EnsureRect();
        r.anchorMin = r.anchorMax = {0.5f, 0.5f};
        r.sizeDelta = {600, 120};
        // The resting colour differs from focusedColor, so gaining and losing the focus both show
        // in the Image.
        box->AddComponent<Image>()->color = Color::Clear();
        GameObject* label = w.CreateGameObject("txt_name", box);
        label->transform().EnsureRect();
        text = label->AddComponent<Text>();
        field = box->AddComponent<TextField>();
        // "Gym mix" takes 7 of the 12 characters, which leaves room for 5 more.
        field->maxLength = 12;
        field->focusedColor = Color::White();
        field->SetText("Gym mix");
        field->AddCommitListener([this](const std::string& t) { committed.push_back(t); });
        // One frame passes before a test sends its first command.
        Send(R"({"cmd":"frames","n":1})");
    }
    // Tells whether the world's input currently wants text entry, the state that goes with a
    // focused field.
    bool EntryWanted() { return runtime.world().input().textEntryWanted(); }

    TextField* field = nullptr;
    Text* text = nullptr;
    std::vector<std::string> committed;
};

TEST_F(TextFieldTest, ATapFocusesTypingEditsAndEnterCommits) {
    Send(R"({"cmd":"type","text":"ignored"})");
    EXPECT_EQ(field->text(), "Gym mix") << "a field without the focus takes no typing";
    EXPECT_FALSE(EntryWanted());

    ASSERT_TRUE(Send(R"({"cmd":"tap","name":"field_name"})")["ok"]);
    EXPECT_TRUE(field->focused());
    EXPECT_TRUE(EntryWanted()) << "the platform's keyboard is asked for";
    // The caret is part of the label only; the field's own text never contains it.
    EXPECT_EQ(text->text, "Gym mix|");
    EXPECT_EQ(field->gameObject()->GetComponent<Image>()->color, Color::White()) << "the box shows the focus";

    Send(R"({"cmd":"key","key":"backspace"})");
    Send(R"({"cmd":"key","keys":["backspace","backspace"]})");
    Send(R"({"cmd":"type","text":"jam \u00e9t\u00e9 and more"})");
    EXPECT_EQ(field->text(), "Gym jam été ") << "cut at 12 characters";
    EXPECT_TRUE(committed.empty());

    ASSERT_TRUE(Send(R"({"cmd":"key","key":"enter"})")["ok"]);
    EXPECT_FALSE(field->focused());
    EXPECT_FALSE(EntryWanted());
    // Comparing the whole list also proves that the commit was reported once.
    EXPECT_EQ(committed, std::vector<std::string>{"Gym jam été "});
    EXPECT_EQ(text->text, "Gym jam été ") << "no caret once committed";
    EXPECT_EQ(field->gameObject()->GetComponent<Image>()->color, Color::Clear());
}

TEST_F(TextFieldTest, ATouchElsewhereCommitsAndAnUntappableFieldTakesFocusFromCodeOnly) {
    Send(R"({"cmd":"tap","name":"field_name"})");
    Send(R"({"cmd":"type","text":"!"})");
    // The touch lands away from the field, in a corner region, and no enter key is sent, so the
    // commit can only come from losing the focus.
    Send(R"({"cmd":"touch","phase":"down","x":10,"y":10})");
    Send(R"({"cmd":"touch","phase":"up","x":10,"y":10})");
    EXPECT_FALSE(field->focused());
    EXPECT_EQ(committed, std::vector<std::string>{"Gym mix!"});

    // Turning interactable off stops taps from giving the focus, while Focus() still does.
    field->interactable = false;
    Send(R"({"cmd":"tap","name":"field_name"})");
    EXPECT_FALSE(field->focused());
    field->Focus();
    EXPECT_TRUE(field->focused());
    field->gameObject()->SetActive(false);  // its panel closes while typing
    EXPECT_FALSE(EntryWanted());
    // Nothing was typed since the last commit, so deactivating a focused field commits even
    // unchanged text.
    EXPECT_EQ(committed.size(), 2u);
}

}  // namespace
