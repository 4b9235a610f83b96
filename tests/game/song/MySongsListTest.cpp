// "My songs" as a player uses it: every saved take can be scrolled to and played, and a song is
// renamed by typing, its files following the name without ever leaving their folder.
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/SceneSearch.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "game/song/PopupMySongs.h"
#include "game/song/SongLibrary.h"
#include "game/song/SongSaver.h"
#include "game/ui/gameplay/GameplayScreenFixture.h"

namespace gameplay_ui_testing {
namespace {

namespace fs = std::filesystem;

// Fixture with twelve saved songs and the list open on them. The library keeps songs in the order
// they were added and the popup shows the newest first, so row 0 is "Song 12", the back of
// entries(), and row 11 is "Song 1".
class MySongsListTest : public GameplayScreenTest {
  protected:
    // Must be enough rows that the last one starts out below the visible part of the list, as the
    // scrolling test expects.
    static constexpr int kSongs = 12;

    void SetUp() override {
        GameplayScreenTest::SetUp();
        music = data.path() / "music";
        game::SongTake take;
        take.samples.assign(2 * 4800, int16_t{4096});
        take.mixCode = "bsCODE";
        for (int i = 1; i <= kSongs; ++i) {
            const std::string title = "Song " + std::to_string(i);
            std::string error;
            // Only the last song gets a WAV beside its OGG, so the folder starts with 12 + 1 = 13
            // files, the total the rename test counts again at its end.
            const auto saved = game::SongSaver::Save(take, title, i == kSongs, music, &error);
            ASSERT_TRUE(saved) << error;
            ASSERT_TRUE(game::SongLibrary::Shared().Add(
                {title, saved->ogg.string(), saved->wav.string(), take.mixCode, "Gym", take.seconds(), i},
                &error));
        }
        game::PopupMySongs::Open();
        Frames(2);
        ASSERT_TRUE(PanelShown("PopupMySongs"));
    }

    engine::GameObject& Rows() {
        engine::GameObject* popup =
            engine::FindInWorldMatching(runtime->world(), [](const engine::GameObject& o) {
                return o.activeInHierarchy() && o.GetComponent<game::PopupMySongs>() != nullptr;
            });
        engine::GameObject* rows = popup ? engine::FindBelow(*popup, "rows") : nullptr;
        EXPECT_NE(rows, nullptr);
        return *rows;
    }
    // Row 0 is the newest song.
    engine::GameObject& InRow(int row, const char* name) {
        engine::GameObject& r = Rows().transform().GetChild(row)->gameObject();
        engine::GameObject* found = engine::FindBelow(r, name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // A raycast at the button's own screen point must hit that very button; one that is masked,
    // covered or without a screen point gives false.
    bool Reachable(engine::GameObject& button) {
        const auto at = engine::ScreenPointOf(button);
        return at && engine::EventSystem::RaycastUI(*at) == &button;
    }
    std::string PlayLabel(int row) { return InRow(row, "txt_play").GetComponent<engine::Text>()->text; }

    fs::path music;
};

TEST_F(MySongsListTest, ScrollingReachesTheOldestSongAndItPlays) {
    const int last = kSongs - 1;
    EXPECT_EQ(InRow(last, "txt_name").GetComponent<engine::Text>()->text, "Song 1");
    EXPECT_TRUE(Reachable(InRow(0, "bt_play")));
    EXPECT_FALSE(Reachable(InRow(last, "bt_play"))) << "below the list's end, masked";

    // Drag the list up from its lower part to its top, twice: far more than it can scroll.
    const engine::Vec2 low = ScreenOf(InRow(4, "txt_info"));
    // Both points are read before the list moves, so every drag repeats the same stroke of four
    // rows' height, wherever row 4 has gone by then.
    const engine::Vec2 high = ScreenOf(InRow(0, "txt_info"));
    for (int i = 0; i < 3; ++i) Drag(low, high);
    ASSERT_TRUE(Reachable(InRow(last, "bt_play")));
    EXPECT_FALSE(Reachable(InRow(0, "bt_play")));
    EXPECT_EQ(PlayLabel(last), "Play") << "the release of a drag is no tap";

    Tap(ScreenOf(InRow(last, "bt_play")));
    EXPECT_EQ(PlayLabel(last), "Stop");
}

TEST_F(MySongsListTest, RenamingByTypingMovesTheFilesWithinTheFolderAndSurvivesARestart) {
    const fs::path index = data.path() / game::SongLibrary::kIndexName;
    auto rename = [&](int row, const std::string& typed) {
        Tap(ScreenOf(InRow(row, "bt_rename")));
        EXPECT_TRUE(InRow(row, "field_name").GetComponent<engine::TextField>()->focused());
        // The longest name to clear is "Late night", 10 characters, so 12 strokes leave the field
        // empty.
        for (int i = 0; i < 12; ++i)
            Send({{"cmd", "key"}, {"key", "backspace"}});  // longer than any name here
        if (!typed.empty()) Send({{"cmd", "type"}, {"text", typed}});
        Send({{"cmd", "key"}, {"key", "enter"}});
        Frames(1);
    };
    const int newest = 0;  // "Song 12", saved with a WAV too
    // The cases run in turn on one song, each starting from the name the last one left, so the
    // empty name at the end must leave "Song 2" standing. The title keeps what was typed, trimmed
    // of outer spaces, while the stem drops what could lead out of the folder.
    const struct {
        std::string typed;
        std::string title;  // as listed afterwards
        std::string stem;   // of its files
    } cases[] = {
        {"../x", "../x", "x"},
        {"/", "/", "Beat Stage mix"},
        {"  Late night  ", "Late night", "Late night"},
        {"Song 2", "Song 2", "Song 2 (2)"},  // another song's name: numbered, nothing overwritten
        {"", "Song 2", "Song 2 (2)"},        // an empty name is refused
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("typed \"" + c.typed + "\"");
        rename(newest, c.typed);
        const game::SongEntry& e = game::SongLibrary::Shared().entries().back();
        EXPECT_EQ(e.title, c.title);
        EXPECT_EQ(fs::path(e.ogg), music / (c.stem + ".ogg"));
        EXPECT_EQ(fs::path(e.wav), music / (c.stem + ".wav"));
        EXPECT_TRUE(fs::is_regular_file(e.ogg) && fs::is_regular_file(e.wav));
        EXPECT_EQ(InRow(newest, "txt_name").GetComponent<engine::Text>()->text, c.title);
        // The tag is stored in the OGG as plain text, so a search of the raw bytes finds it.
        std::ifstream in(e.ogg, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_NE(bytes.find("TITLE=" + c.title), std::string::npos) << "the tag follows the name";
    }
    const json toasts = State()["toasts"];
    ASSERT_FALSE(toasts.empty());
    // The refused empty name was the last case, so its message must be the last toast.
    EXPECT_NE(toasts.back().get<std::string>().find("needs a name"), std::string::npos) << toasts.dump();
    EXPECT_TRUE(fs::is_regular_file(music / "Song 2.ogg")) << "the other song keeps its file";
    // Every file is still directly in the music folder.
    int files = 0;
    // The walk starts at the data folder, above the music folder, since a "../x" taken literally
    // would land there.
    for (const auto& f : fs::recursive_directory_iterator(data.path()))
        if (f.path().extension() == ".ogg" || f.path().extension() == ".wav") {
            EXPECT_EQ(f.path().parent_path(), music) << f.path();
            ++files;
        }
    // Still 12 OGGs and one WAV: a copy left under an old name would raise the count, an
    // overwritten song would lower it.
    EXPECT_EQ(files, kSongs + 1);

    // A second library reads the index from disk, apart from Shared(), so it knows only what the
    // rename wrote there.
    game::SongLibrary again(index);  // the next run
    EXPECT_EQ(again.entries().back().title, "Song 2");
    EXPECT_EQ(fs::path(again.entries().back().ogg), music / "Song 2 (2).ogg");
}

}  // namespace
}  // namespace gameplay_ui_testing
