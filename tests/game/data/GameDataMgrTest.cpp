/*
 * Loads a full set of small content tables through GameDataMgr and checks what ends up in its
 * dictionaries and lists. Each test has its own temporary folder as the only resource root, so the
 * content is what Write put there. Constructing GameDataMgr reads the tables at once, while beat
 * templates wait for EnterTheme and the loop step is looked up on request from
 * GeneralVariables::beatModeSelected. The fault test swaps one file at a time and compares the
 * full error message, which fixes the row and column conventions as well as the wording.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/core/GeneralVariables.h"
#include "game/data/GameDataMgr.h"
#include "support/TempFolder.h"

namespace game {
namespace {

// A small but complete content set; each fault case changes one file of it.
std::map<std::string, std::string> Content() {
    // The files depend on each other: dataLevelPath in dataAudition.csv names the two step tables
    // by path without the extension, and Singers/Kick.json is the template behind gym_kick.
    // Singers/None has no file, and Office has a mode row but no beats; tests rely on both gaps.
    return {
        {"dataBeats.csv",
         "id,prefabPath,iconOnPath,timeDelayPlay,isLockByAds,modeType\n"
         "gym_kick,Singers/Kick,Icons/kick,0.5,False,Gym\n"
         "ghost_boo,Singers/None,Icons/boo,,True,Ghost\n"
         "gym_clap,,Icons/clap,,,0\n"},
        {"dataMode.csv",
         "Mode,animUIPrefab,modeName,timeLoop,charDefaultPrefab\n"
         "Gym,UI/AnimGym,Gym,0.8,Chars/Gym\n"
         "Ghost,UI/AnimGhost,Ghost,1.2,Chars/Ghost\n"
         "Office,UI/AnimOffice,Office,1,Chars/Office\n"},
        {"dataAudition.csv",
         "mode,difficultly,dataLevelPath,isLock\n"
         "Gym,Easy,Audition/gym1,False\n"
         "Ghost,Hard,Audition/ghost1,True\n"},
        {"Audition/gym1.csv",
         "idBeat,timePerNode,maxNode,maxWrongNode\n"
         "gym_kick,0.5,4,1\n"
         "gym_clap,0.4,6,2\n"},
        {"Audition/ghost1.csv", "idBeat,timePerNode,maxNode,maxWrongNode\n"},
        {"dataBackground.csv",
         "type,iconPath,price\n"
         "Desert,Bg/desert,RewardAds\n"
         "Cemetery,Bg/cemetery,Free\n"
         "NightCity,Bg/city,0\n"},
        {"dataMapSnake.csv",
         "iconMapPath,prefabPath,speedStart,deltaSpeedUp,isLock\n"
         "Snake/icon1,Snake/map1,4,0.25,False\n"
         "Snake/icon2,Snake/map2,5.5,0.5,True\n"},
        {"Singers/Kick.json", R"({"name":"SingerKick"})"},
    };
}

// Resource roots, the engine cache and the selected theme are process-wide, so TearDown resets
// them for the tests that follow. It runs before the members are destroyed, so the roots no longer
// point at dir when dir goes away.
class GameDataMgrTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Replaces the roots instead of adding one, so the packaged assets cannot fill in for a
        // file a test leaves out.
        engine::Resources::Instance().SetRoots({dir.path()});
        Write(Content());
    }
    void TearDown() override {
        engine::Resources::Instance().ClearCache();
        engine::Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
        GeneralVariables::beatModeSelected = BeatMode::Gym;
    }
    void Write(const std::map<std::string, std::string>& files) {
        for (const auto& [name, text] : files) {
            // Names may contain a folder, as Audition/gym1.csv does, and a file stream does not
            // create folders, so the parent is made first.
            const auto path = dir.path() / name;
            std::filesystem::create_directories(path.parent_path());
            // Binary mode keeps the line ends as written on every platform. An existing file is
            // truncated, which lets a second Write replace a table.
            std::ofstream(path, std::ios::binary) << text;
        }
    }
    std::string ErrorOfLoad() {
        try {
            // The constructor does the loading, so a content fault surfaces here as an exception
            // and no object is left behind.
            GameDataMgr data(nullptr);
        } catch (const engine::ContentError& e) {
            return e.what();
        }
        return "no error";
    }

    testing_support::TempFolder dir;
    engine::log::Capture log;
};

TEST_F(GameDataMgrTest, ReadsEveryTableInFileOrder) {
    GameDataMgr data(nullptr);

    ASSERT_EQ(data.dictDataBeat.size(), 3u);
    const DataBeat& kick = data.dictDataBeat.At("gym_kick");
    EXPECT_EQ(kick.iconOnPath, "Icons/kick");
    EXPECT_EQ(kick.timeDelayPlay, 0.5f);
    EXPECT_FALSE(kick.isLockByAds);
    EXPECT_TRUE(data.dictDataBeat.At("ghost_boo").isLockByAds);
    // This cell holds the number 0 instead of the name Gym; both forms select the same value.
    EXPECT_EQ(data.dictDataBeat.At("gym_clap").modeType, BeatMode::Gym);

    // Beats Gym, Ghost, Gym: the Gym list keeps file order; a theme without beats has no entry.
    ASSERT_EQ(data.dictModePlayBeats.size(), 2u);
    EXPECT_EQ(data.dictModePlayBeats.At(BeatMode::Gym), (std::vector<std::string>{"gym_kick", "gym_clap"}));
    EXPECT_EQ(data.dictModePlayBeats.At(BeatMode::Ghost), (std::vector<std::string>{"ghost_boo"}));
    EXPECT_FALSE(data.dictModePlayBeats.Contains(BeatMode::Office));

    ASSERT_EQ(data.dictDataMode.size(), 3u);
    EXPECT_EQ(data.dictDataMode.At(BeatMode::Ghost).timeLoop, 1.2f);
    EXPECT_EQ(data.dictDataMode.At(BeatMode::Office).charDefaultPrefab, "Chars/Office");
    EXPECT_TRUE(log.Contains("GAMEDATA: Gym\nGAMEDATA: Ghost\nGAMEDATA: Office"));

    ASSERT_EQ(data.dataAuditionMode.size(), 2u);
    const DataMiniGameAudition& gym = data.dataAuditionMode[0];
    EXPECT_EQ(gym.difficultly, Difficultly::Easy);
    ASSERT_EQ(gym.dataLevel.size(), 2u);
    EXPECT_EQ(gym.dataLevel[1].idBeat, "gym_clap");
    EXPECT_EQ(gym.dataLevel[1].timePerNode, 0.4f);
    EXPECT_EQ(gym.dataLevel[1].maxNode, 6);
    EXPECT_EQ(gym.dataLevel[1].maxWrongNode, 2);
    EXPECT_EQ(data.dataAuditionMode[1].difficultly, Difficultly::Hard);
    EXPECT_TRUE(data.dataAuditionMode[1].isLock);
    EXPECT_TRUE(data.dataAuditionMode[1].dataLevel.empty());  // a step table with only its header

    // Backgrounds enumerate in row order, whatever their values.
    std::vector<BackgroundType> order;
    for (const auto& [type, bg] : data.dictDataBgs) order.push_back(type);
    EXPECT_EQ(order, (std::vector<BackgroundType>{BackgroundType::Desert, BackgroundType::Cemetery,
                                                  BackgroundType::NightCity}));
    EXPECT_EQ(data.dictDataBgs.At(BackgroundType::Desert).price, PriceType::RewardAds);
    EXPECT_EQ(data.dictDataBgs.At(BackgroundType::NightCity).iconPath, "Bg/city");

    ASSERT_EQ(data.dataLevelsSnake.size(), 2u);
    EXPECT_EQ(data.dataLevelsSnake[1].prefabPath, "Snake/map2");
    EXPECT_EQ(data.dataLevelsSnake[1].speedStart, 5.5f);
    EXPECT_EQ(data.dataLevelsSnake[1].deltaSpeedUp, 0.5f);
    EXPECT_TRUE(data.dataLevelsSnake[1].isLock);
}

TEST_F(GameDataMgrTest, BeatTemplatesComeWithTheirThemeAndAMissingOneIsOnlyLogged) {
    GameDataMgr data(nullptr);
    EXPECT_EQ(data.dictDataBeat.At("gym_kick").guyPrefab, nullptr);  // no theme entered yet
    data.EnterTheme(BeatMode::Gym);
    const engine::GameObject* kick = data.dictDataBeat.At("gym_kick").guyPrefab;
    ASSERT_NE(kick, nullptr);
    EXPECT_EQ(kick, engine::Resources::Instance().LoadTemplate("Singers/Kick"));
    EXPECT_EQ(data.loadedTheme(), BeatMode::Gym);

    data.EnterTheme(BeatMode::Ghost);
    EXPECT_EQ(data.dictDataBeat.At("gym_kick").guyPrefab, nullptr);  // released with its theme
    // Singers/None has no file, so the pointer stays null and the theme is still entered; the
    // trace it leaves is the log line.
    EXPECT_EQ(data.dictDataBeat.At("ghost_boo").guyPrefab, nullptr);
    EXPECT_TRUE(log.Contains("GAMEDATA: beat 'ghost_boo': no template at 'Singers/None'"));
}

TEST_F(GameDataMgrTest, LoopStepFollowsTheSelectedTheme) {
    GameDataMgr data(nullptr);
    // The same object gives a new answer after each change, so the step is not fixed when the
    // tables load.
    GeneralVariables::beatModeSelected = BeatMode::Ghost;
    EXPECT_EQ(data.GetTimeLoopMode(), 1.2f);
    GeneralVariables::beatModeSelected = BeatMode::Office;
    EXPECT_EQ(data.GetTimeLoopMode(), 1.0f);
    // dataMode.csv has no Baby row, and a theme without one is an error, not a default step.
    GeneralVariables::beatModeSelected = BeatMode::Baby;
    EXPECT_THROW(data.GetTimeLoopMode(), engine::ContentError);
}

TEST_F(GameDataMgrTest, ContentFaultsStopTheLoadAndSayWhere) {
    struct Case {
        const char* file;
        const char* text;  // null: the file is removed
        const char* error;
    };
    const Case cases[] = {
        {"dataMode.csv", nullptr, "dataMode: the content table is missing from the packaged resources"},
        {"dataBackground.csv", "", "dataBackground: no header row: the table is empty"},
        {"dataBeats.csv", "id,modeType\na,Gym\nb,Ghost\na,Old\n",
         "dataBeats:4:1: column 'id', cell 'a': repeats the id of row 2"},
        {"dataBeats.csv", "ID,modeType\na,gym\n",
         "dataBeats:2:2: column 'modeType', cell 'gym': not a BeatMode name (Gym, Wedding, Ghost, SquidGame, "
         "Old, "
         "Office, Baby, Children, Student, RatDance; letter case counts)"},
        {"dataBeats.csv", "name,modeType\na,Gym\n", "dataBeats:1:0: header: the table has no 'id' column"},
        {"dataBeats.csv", "id,guyPrefab\na,x\n",
         "dataBeats:1:2: header 'guyPrefab': names the field 'guyPrefab', which is not read from a table"},
        {"dataMode.csv", "mode,timeLoop\nGym,1\n\nGym,2\n",
         "dataMode:3:1: column 'mode', cell 'Gym': repeats the mode of row 2 (text line 4)"},
        {"dataMode.csv", "mode,timeLoop\nGym,0\n",
         "dataMode:2:2: column 'timeLoop', cell '0': the loop step must be a positive number of seconds"},
        {"dataMode.csv", "mode,timeLoop\nGym,\n",
         "dataMode:2:2: column 'timeLoop', no cell: the loop step must be a positive number of seconds"},
        {"dataMode.csv", "mode\nGym\n",
         "dataMode:2:0: no column 'timeLoop': the loop step must be a positive number of seconds"},
        {"dataAudition.csv", "mode,difficultly,dataLevelPath\nGym,Easy,Audition/none\n",
         "dataAudition:2:3: column 'dataLevelPath', cell 'Audition/none': no step table at this path in the "
         "packaged resources"},
        {"dataAudition.csv", "mode,difficultly\nGym,Easy\n",
         "dataAudition:2:0: no column 'dataLevelPath': no step table at this path in the packaged resources"},
        {"Audition/gym1.csv", "idBeat,maxNode\ngym_kick,4\ngym_clap,4.5\n",
         "Audition/gym1:3:2: column 'maxNode', cell '4.5': not a 32-bit integer: a decimal point is not "
         "allowed"},
        {"dataBackground.csv", "type,price\nBeach,Free\nBeach,RewardAds\n",
         "dataBackground:3:1: column 'type', cell 'Beach': repeats the type of row 2"},
        {"dataBackground.csv", "type,price\nBeach,Paid\n",
         "dataBackground:2:2: column 'price', cell 'Paid': not a PriceType name (Free, RewardAds; letter "
         "case counts)"},
        {"dataMapSnake.csv", "speedStart,isLock\n4,\"False\n",
         "dataMapSnake:2:2: cell 'False\\n': the quote opened on text line 2 is never closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Restores the full set, since files stay in the folder between cases. This is enough
        // because every case replaces or removes a file that Content writes; a file with another
        // name would leak into later cases.
        Write(Content());
        if (c.text) {
            Write({{c.file, c.text}});
        } else {
            std::filesystem::remove(dir.path() / c.file);
        }
        EXPECT_EQ(ErrorOfLoad(), c.error);
    }
}

}  // namespace
}  // namespace game
