// The shipped tables, loaded the way the game loads them, against the rules the game's code
// relies on (ids it hard-codes, cross-table references, list lengths, aims that can be met).

#include "config/swCsvMgr.h"
#include "tools/tablegen/PackGenerator.h"

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace {

using Ints = std::vector<int>;

// The environment names the folders; the build's own folders are the fallback.
std::string contentDir() {
    // getenv gives null for an unset variable, and a std::string must not be built from null,
    // hence the test. A variable that is set but empty is taken as it is and does not lead to the
    // fallback.
    const char* dir = std::getenv("VELK_CONTENT_DIR");
    return dir != nullptr ? dir : VELK_SOURCE_CONTENT_DIR;
}

// The result can be empty or name a folder that does not exist; the track test checks for both and
// skips itself then.
std::string generatedDir() {
    const char* dir = std::getenv("VELK_GENERATED_CONTENT_DIR");
    return dir != nullptr ? dir : VELK_BUILD_CONTENT_DIR;
}

// Steps of a path, from the count that starts its binary form (every path ships both forms);
// -1 when the file is missing or too short.
int pathLength(const std::string& folder, const std::string& name) {
    // Cuts at the first dot, so "path/a.xml" becomes "path/a.dat". A second dot, or a dot in a
    // folder name, would cut too early, which is why the level test allows exactly one dot in a
    // data file name.
    const std::string binary = name.substr(0, name.find('.')) + ".dat";
    std::ifstream in(folder + "/" + binary, std::ios::binary);
    unsigned char bytes[2] = {0, 0};
    // A file that did not open fails here just like one with fewer than two bytes, so both end in
    // -1.
    if (!in.read(reinterpret_cast<char*>(bytes), 2)) return -1;
    // Low byte first: the bytes E8 03 give 1000. The count is signed, so 32768 and above come out
    // negative and fail the minimum lengths asked for below.
    return static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
}

// Both ends are included. Comparing a table's ids with this list checks three things at once: they
// start at the wanted number, have no gaps and come in rising order.
Ints range(int first, int last) {
    Ints ids;
    for (int id = first; id <= last; ++id) ids.push_back(id);
    return ids;
}

// "%d" placeholders in a text, or -1 when a "%" starts anything else.
int placeholders(const std::string& text) {
    // "%d of %d" gives 2, while "100%" and "%%" both give -1. Since callers expect 0 or more, a
    // stray percent sign fails the same comparison as a wrong count.
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        // The length test comes first so that a "%" at the very end of the text is not followed
        // past it.
        if (i + 1 < text.size() && text[i + 1] == 'd') {
            ++count;
            ++i;
        } else {
            return -1;
        }
    }
    return count;
}

// The first line where two texts differ, or "" when they are equal.
std::string firstDifference(const std::string& a, const std::string& b) {
    if (a == b) return "";
    size_t line = 1;
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) {
        if (a[i] == '\n') ++line;
        ++i;
    }
    return "line " + std::to_string(line);
}

// Loads the tables once for the whole suite and lets the tests read them through the shared
// manager. No test changes the tables, so the order of the tests does not matter.
class ContentPack : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The search paths are process-wide and get replaced on the next line, so they are copied
        // first for the teardown to put back.
        savedPaths_ = new std::vector<std::string>(velk::FileUtils::getInstance().getSearchPaths());
        velk::FileUtils::getInstance().setSearchPaths({contentDir()});
        // The order matters. An instance left over from elsewhere has to go before a new one is
        // created under the new search path, and the capture has to exist before the creation to
        // catch its messages. The lines are copied because the capture ends with this function.
        swCsvMgr::DestroyInstance();
        velk::LogCapture log;
        manager_ = swCsvMgr::CreateInstance();
        loadLog_ = new std::vector<std::string>(log.lines());
    }
    static void TearDownTestSuite() {
        // The manager goes first, while the content folder is still the search path; the saved
        // paths are handed back before their copy is deleted.
        swCsvMgr::DestroyInstance();
        velk::FileUtils::getInstance().setSearchPaths(*savedPaths_);
        delete savedPaths_;
        delete loadLog_;
    }

    // Every language id a table or the code refers to, with its placeholder count.
    void expectText(int id, int wanted, const std::string& user) const {
        // The assertion leaves only this helper, so the calling test goes on to its next check
        // after an unknown id. For a known id, each of the three languages must have a text with
        // the same number of placeholders, since one format call serves them all.
        const swCsvlanguage& texts = *manager_->GetCsvlanguage();
        ASSERT_TRUE(texts.HasID(id)) << "text " << id << " used by " << user;
        for (const std::string& text : {texts.GetCH(id), texts.GetEN(id), texts.GetTW(id)}) {
            EXPECT_FALSE(text.empty()) << "text " << id;
            EXPECT_EQ(placeholders(text), wanted) << "text " << id << " \"" << text << "\" for " << user;
        }
    }

    // Static because googletest makes a new fixture object for each test, while the suite's setup
    // runs once and must leave its results where all of them can reach them.
    static swCsvMgr* manager_;
    static std::vector<std::string>* loadLog_;
    static std::vector<std::string>* savedPaths_;
};

swCsvMgr* ContentPack::manager_ = nullptr;
std::vector<std::string>* ContentPack::loadLog_ = nullptr;
std::vector<std::string>* ContentPack::savedPaths_ = nullptr;

}  // namespace

TEST_F(ContentPack, IsWhatTablegenWritesAndLoadsWithoutAComplaint) {
    // Rebuilds the tables from the track folder and the scores file, so the shipped tables cannot
    // be edited by hand or fall behind their sources without failing here.
    PackOptions options;
    std::string error;
    ASSERT_TRUE(PackGenerator::readTracks(contentDir() + "/tracks", options.tracks, error)) << error;
    ASSERT_TRUE(PackGenerator::readScores(contentDir() + "/tuning/runs.csv", options.scores, error)) << error;
    const auto tables = PackGenerator(options).generate();
    EXPECT_EQ(tables.size(), 13u);
    for (const auto& [name, text] : tables) {
        std::ifstream in(contentDir() + "/csv/" + name, std::ios::binary);
        const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(firstDifference(shipped, text), "") << name << " differs from tablegen's output";
        // Swaps the four characters of the extension for ".dat" and looks under the search path
        // the suite has set, which is the content folder alone.
        EXPECT_FALSE(
            velk::FileUtils::getInstance().isFileExist("csv/" + name.substr(0, name.size() - 4) + ".dat"))
            << "no .dat copies: they cannot carry the Chinese texts";
    }
    // No short or long lines (an ASCII comma in a text would show as one), no bad numbers.
    EXPECT_TRUE(loadLog_->empty()) << loadLog_->front();
}

TEST_F(ContentPack, RowSetsAreTheOnesTheCodeCountsOn) {
    const int levels = manager_->GetCsvsection()->GetMaxID();
    EXPECT_GE(levels, 149);
    EXPECT_EQ(manager_->GetCsvsection()->GetIDs(), range(1, levels));
    EXPECT_EQ(manager_->GetCsvchapter()->GetIDs(), range(1, 14));
    const int stages = manager_->GetCsvsectionrandom()->GetMaxID();
    EXPECT_EQ(manager_->GetCsvsectionrandom()->GetIDs(), range(1, stages));
    // Endless stage k also reads level row k, as a later test checks, so there cannot be more
    // stages than levels.
    EXPECT_LE(stages, levels);
    EXPECT_EQ(stages % 5, 0);
    EXPECT_EQ(manager_->GetCsvline()->GetIDs(), range(1, 42));
    EXPECT_EQ(manager_->GetCsvlogin()->GetIDs(), range(1, 7));
    EXPECT_EQ(manager_->GetCsvslot()->GetIDs(), range(1, 7));
    EXPECT_EQ(manager_->GetCsvmodules()->GetIDs(), range(1, 6));
    EXPECT_EQ(manager_->GetCsvskill()->GetIDs(), range(1, 5));
    EXPECT_EQ(manager_->GetCsveffect()->GetIDs(), range(1, 6));
    EXPECT_EQ(manager_->GetCsvtask()->GetIDs(), range(1, 6));
    EXPECT_EQ(manager_->GetCsvachievement()->GetIDs(), range(1, manager_->GetCsvachievement()->GetMaxID()));
    EXPECT_EQ(manager_->GetCsvlevel()->GetIDs(), range(1, manager_->GetCsvlevel()->GetMaxID()));
}

TEST_F(ContentPack, ChaptersCoverTheLevelsAndOpenAtTheCodesBoundaries) {
    const swCsvchapter& chapters = *manager_->GetCsvchapter();
    const swCsvsection& levels = *manager_->GetCsvsection();
    const int last = levels.GetMaxID();
    // Carries the start the next chapter must have. A chapter that ends at level 12 sets it to 13,
    // so both a gap and an overlap between two chapters fail at the later one.
    int next = 1;
    for (int c = 1; c <= 13; ++c) {
        EXPECT_EQ(chapters.Getstartid(c), next) << "chapter " << c;
        EXPECT_GE(chapters.Getendid(c), chapters.Getstartid(c)) << "chapter " << c;
        for (int id = chapters.Getstartid(c); id <= chapters.Getendid(c); ++id) {
            EXPECT_EQ(levels.Getchapter(id), c) << "level " << id;
        }
        next = chapters.Getendid(c) + 1;
        EXPECT_FALSE(chapters.Gettex(c).empty());
    }
    // Together with the loop this shows that the thirteen chapters use up the levels, with none
    // left over after the last.
    EXPECT_EQ(next, last + 1);
    // Chapter 14 exists but is empty: its start lies one past its end, so a loop from start to end
    // does not run at all.
    EXPECT_EQ(chapters.Getstartid(14), last + 1);
    EXPECT_EQ(chapters.Getendid(14), last);
    // The last level of these four chapters may move only within the given limits; chapter 2, for
    // example, may end at 35 to 39.
    const struct {
        int chapter, low, high;
    } groups[] = {{2, 35, 39}, {4, 74, 77}, {6, 106, 109}, {9, 145, 151}};
    for (const auto& g : groups) {
        EXPECT_GE(chapters.Getendid(g.chapter), g.low) << "chapter " << g.chapter;
        EXPECT_LE(chapters.Getendid(g.chapter), g.high) << "chapter " << g.chapter;
    }
}

TEST_F(ContentPack, EveryLevelCanBeStartedPlayedAndWon) {
    const swCsvsection& levels = *manager_->GetCsvsection();
    // Level speeds must be strictly above this prop's number, so that a speed lowered by it stays
    // above 0.
    const int slowDown = manager_->GetCsveffect()->Getnum(3);
    // The aim types have a gap: 8, 9 and 10 are not allowed. The checks below rely on it when they
    // treat everything above 7 as 11, 12 or 13.
    const std::set<int> winTypes = {0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 13};
    std::set<std::string> labels;
    size_t gifts = 0;
    for (int id : levels.GetIDs()) {
        const csvsection_s& l = *levels.GetByID(id);
        SCOPED_TRACE("level " + std::to_string(id));
        // The levels form one chain by id, and a nextid of 0 marks its end.
        EXPECT_EQ(l.nextid, id == levels.GetMaxID() ? 0 : id + 1);
        const int lines = static_cast<int>(l.datafile.size());
        ASSERT_TRUE(lines == 1 || lines == 2);
        for (const auto& file : l.datafile) {
            EXPECT_EQ(std::count(file.begin(), file.end(), '.'), 1) << file;
        }
        ASSERT_TRUE(l.emitterpos.size() == 2 || l.emitterpos.size() == 4);
        // Four numbers are two pairs, and the first number of each pair has to fall on its own
        // side of 360.
        if (l.emitterpos.size() == 4) {
            EXPECT_LT(l.emitterpos[0], 360);
            EXPECT_GE(l.emitterpos[2], 360);
        }
        EXPECT_GE(l.backfileid, 1);
        EXPECT_LE(l.backfileid, 5);
        EXPECT_FALSE(l.linefile.empty());
        EXPECT_GE(l.typenum, 2);
        EXPECT_LE(l.typenum, 7);
        EXPECT_TRUE(winTypes.count(l.wintype));
        EXPECT_GE(l.rollball, 1);
        // Keeps the difference of the two, used for the entry time below, from going negative.
        EXPECT_GE(l.countball, l.rollball);
        EXPECT_GT(l.speed, slowDown);
        ASSERT_EQ(l.stars.size(), 3u);
        EXPECT_GT(l.stars[0], 0);
        EXPECT_LT(l.stars[0], l.stars[1]);
        EXPECT_LT(l.stars[1], l.stars[2]);
        EXPECT_EQ(l.specialball.size(), 4u);
        const int weights =
            l.pro1 + l.pro2 + l.pro3 + l.pro4 + l.pro5 + l.pro6 + l.pro7 + l.pro8 + l.pro9 + l.pro10;
        // A sum of 0 would leave no run length to choose and would make the average in the shot
        // estimate 0 / 0.
        EXPECT_GT(weights, 0);
        // insert reports false for a label that is already in the set, so this fails on the second
        // level with the same one.
        EXPECT_TRUE(labels.insert(std::string(l.ymeng)).second) << l.ymeng;
        // The size is tested again because the expectation above does not stop the test when it
        // fails.
        if (l.specialball.size() == 4 && l.specialball[2] > 0) ++gifts;

        // The aim can be met with the balls the level makes, and its lowest star with it.
        const int balls = l.countball * l.attacks * lines;
        // This aim and the next group are measured against a single wave, without the factor for
        // attacks, so they can be met before later waves come. The lowest star may ask for 10
        // points per ball wanted: a winnum of 30 allows up to 300.
        if (l.wintype == 0) {
            EXPECT_GT(l.winnum, 0);
            EXPECT_LE(l.winnum, l.countball * lines);
            EXPECT_LE(l.stars[0], 10 * l.winnum);
        } else if (l.wintype <= 7) {
            // The type number itself must be among the level's typenum kinds. The kinds are taken
            // as evenly shared with the fraction dropped: 100 balls on one line with 6 kinds allow
            // a winnum of 16 at most.
            EXPECT_LE(l.wintype, l.typenum);
            EXPECT_GT(l.winnum, 0);
            EXPECT_LE(l.winnum, l.countball * lines / l.typenum);
            EXPECT_LE(l.stars[0], 10 * l.winnum);
        } else {
            EXPECT_GE(l.attacks, l.wintype == 13 ? 2 : 1);
            EXPECT_LE(l.stars[0], 10 * balls);
        }
        if (l.wintype == 11) {
            // Every wave has to enter the path before the time runs out.
            const double entry = (l.countball - l.rollball) * l.attacks * 60.0 / l.speed;
            // With 60 balls, 20 of them rolled in, 2 attacks and speed 80, the entry takes 40 * 2
            // * 60 / 80 = 60 seconds, so the level must give at least 75.
            EXPECT_GE(l.winnum, entry + 15) << "seconds";
        }
        if (l.wintype == 12) {
            // One shot per run of one colour at least.
            double weighted = 0;
            const int pro[10] = {l.pro1, l.pro2, l.pro3, l.pro4, l.pro5,
                                 l.pro6, l.pro7, l.pro8, l.pro9, l.pro10};
            // Weight k stands for runs of k + 1 balls. If the first two weights are 50 each and
            // the rest 0, the average run is 150 / 100 = 1.5 balls, so 120 balls make 80 runs and
            // need at least 80 shots.
            for (int k = 0; k < 10; ++k) weighted += (k + 1.0) * pro[k];
            const double runs = balls / (weighted / weights);
            EXPECT_GE(l.winnum, runs) << "shots";
        }
        if (l.wintype == 13) {
            EXPECT_EQ(lines, 1) << "a wave aim on two lines counts both lines' waves";
        }
        expectText(l.des, 1, "level aim");
        // Types 0 to 7 map to texts 101 to 108, and 11 to 13 to 111 to 113. Type 6 gives 107 and
        // type 12 gives 112; the offsets differ, so the two groups cannot share one formula.
        EXPECT_EQ(l.des, l.wintype <= 7 ? 101 + l.wintype : 100 + l.wintype);

        // Props: three distinct known ones, and none that does nothing on this aim.
        const std::set<int> props(l.effects.begin(), l.effects.end());
        // A set drops duplicates, so equal sizes mean that no prop is listed twice.
        EXPECT_EQ(props.size(), l.effects.size());
        if (id <= 50) {
            EXPECT_GE(l.effects.size(), 3u);
        }
        for (int prop : l.effects) {
            EXPECT_TRUE(manager_->GetCsveffect()->HasID(prop));
            if (prop == 4) {
                EXPECT_EQ(l.wintype, 12);
            }
            if (prop == 5) {
                EXPECT_EQ(l.wintype, 11);
            }
        }
    }
    EXPECT_GT(gifts, levels.GetCount() / 2) << "levels with gift balls";
    const csvsection_s* six = levels.GetByID(6);
    // Stops here if level 6 is gone, since the lines below read through the pointer. Prop 5 is
    // allowed only on aim 11, so the two checks belong together: changing the aim of this level
    // means giving up its prop.
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(std::count(six->effects.begin(), six->effects.end(), 5), 1);  // its free prop
    EXPECT_EQ(six->wintype, 11);
    EXPECT_FALSE(levels.Geteffects(3).empty());
}

TEST_F(ContentPack, LevelButtonsSitApartInsideTheirChapterPicture) {
    const swCsvchapter& chapters = *manager_->GetCsvchapter();
    const swCsvsection& levels = *manager_->GetCsvsection();
    for (int c = 1; c <= 13; ++c) {
        for (int a = chapters.Getstartid(c); a <= chapters.Getendid(c); ++a) {
            const velk::Vec2 p = levels.Getscenepos(a);
            EXPECT_TRUE(p.x >= 60 && p.x <= 660 && p.y >= 60 && p.y <= 1540) << "level " << a;
            // Starts at a + 1 so that each pair is measured once and no button against itself.
            // Twelve levels in a chapter make 66 pairs; buttons of different chapters are not
            // compared.
            for (int b = a + 1; b <= chapters.Getendid(c); ++b) {
                EXPECT_GE(p.distance(levels.Getscenepos(b)), 100.0f) << "levels " << a << ", " << b;
            }
        }
    }
}

TEST_F(ContentPack, EndlessStagesAndLayoutsAreComplete) {
    const swCsvsectionrandom& stages = *manager_->GetCsvsectionrandom();
    // A stage is not complete by itself: it also needs the level row with the same id, so removing
    // levels can break stages.
    for (int k : stages.GetIDs()) {
        EXPECT_GT(stages.Getspeed(k), 0) << k;
        EXPECT_GT(stages.Getwinscore(k), 0) << k;
        EXPECT_EQ(stages.Getspecialball(k).size(), 4u) << k;
        EXPECT_TRUE(manager_->GetCsvsection()->HasID(k)) << "stage " << k << " reads level row " << k;
    }
    const swCsvline& layouts = *manager_->GetCsvline();
    for (int r : layouts.GetIDs()) {
        const size_t lines = layouts.Getdatafile(r).size();
        EXPECT_TRUE(lines == 1 || lines == 2) << r;
        const size_t shooters = layouts.Getemitter(r).size();
        EXPECT_TRUE(shooters == 2 || shooters == 4) << r;
        EXPECT_FALSE(layouts.Getlinefile(r).empty()) << r;
    }
}

TEST_F(ContentPack, PropsSkillsAndModulesMatchTheNumbersInTheCode) {
    const swCsveffect& props = *manager_->GetCsveffect();
    // These two numbers are pinned exactly, so a change in the table alone fails here and points
    // to the code that counts on them.
    EXPECT_EQ(props.Getnum(1), 50);
    EXPECT_EQ(props.Getnum(5), 10);
    for (int id : props.GetIDs()) {
        expectText(props.Getdes(id), 0, "prop");
        EXPECT_FALSE(props.Geticon(id).empty());
        EXPECT_GT(props.Getpride(id), 0);
    }

    const swCsvskill& skills = *manager_->GetCsvskill();
    bool unlocksAtFive = false;
    for (int id : skills.GetIDs()) {
        SCOPED_TRACE("skill " + std::to_string(id));
        EXPECT_GE(skills.GetunlockLevel(id), 4);
        EXPECT_LE(skills.GetunlockLevel(id), 7);
        // Gathers over all skills whether at least one unlocks at 5; the single skill may unlock
        // anywhere from 4 to 7.
        unlocksAtFive = unlocksAtFive || skills.GetunlockLevel(id) == 5;
        EXPECT_GE(skills.Geteffect(id).size(), 5u);
        EXPECT_GE(skills.Getcooldown(id).size(), 7u);
        EXPECT_GE(skills.Getgold(id).size(), 4u);
        // Each cooldown has to exceed the number of prop 2, so that taking it off leaves more than
        // 0.
        for (int cooldown : skills.Getcooldown(id)) EXPECT_GT(cooldown, props.Getnum(2));
        expectText(skills.Getskill_name(id), 0, "skill name");
        expectText(skills.Getskill_eff(id), 2, "skill effect line");
        expectText(skills.Getdes(id), 0, "skill description");
        EXPECT_FALSE(skills.Getball_img(id).empty());
    }
    EXPECT_TRUE(unlocksAtFive);

    const swCsvmodules& modules = *manager_->GetCsvmodules();
    // The unlock level by module id, where id 1 is entry 0: module 3 unlocks at level 4. The list
    // has six entries, so it has to grow together with the ids that the row set test fixes at 1 to
    // 6.
    const Ints unlockLevels = {1, 3, 4, 5, 6, 7};
    for (int id : modules.GetIDs()) {
        EXPECT_EQ(modules.GetunlockLevel(id), unlockLevels[static_cast<size_t>(id) - 1]) << id;
        expectText(modules.Getdesid(id), 0, "module");
        EXPECT_FALSE(modules.Geticon(id).empty());
    }
    expectText(60, 1, "unlock prefix");
    expectText(70, 2, "skill cooldown line");
    expectText(100, 0, "start dialog heading");
    expectText(170, 1, "restart question");
    expectText(171, 0, "aim card");
    expectText(172, 0, "upgrade-card note");
    for (int id = 200; id <= 208; ++id) expectText(id, 0, "tip");
    // The same ids the level test computes from the aim types; 109 and 110 are left out because no
    // aim type leads to them.
    for (int id = 101; id <= 108; ++id) expectText(id, 1, "aim");
    for (int id = 111; id <= 113; ++id) expectText(id, 1, "aim");
}

TEST_F(ContentPack, PlayerLevelsRewardAndAnnounceTheRightFeatures) {
    const swCsvlevel& levels = *manager_->GetCsvlevel();
    const swCsvmodules& modules = *manager_->GetCsvmodules();
    for (int level : levels.GetIDs()) {
        SCOPED_TRACE("player level " + std::to_string(level));
        EXPECT_GT(levels.GetExp(level), 0);
        const Ints types = levels.GetrewardType(level);
        // Types and amounts are parallel lists, so their lengths must agree before an amount can
        // be matched to its type.
        ASSERT_EQ(types.size(), levels.GetrewardNum(level).size());
        EXPECT_LE(types.size(), 3u);
        EXPECT_EQ(std::set<int>(types.begin(), types.end()).size(), types.size());
        for (int type : types) {
            EXPECT_GE(type, 1);
            EXPECT_LE(type, 3);
            // Reward type 2 may not stand alone; with distinct types required, another kind has to
            // come with it.
            if (type == 2) {
                EXPECT_GE(types.size(), 2u);
            }
        }
        for (int amount : levels.GetrewardNum(level)) EXPECT_GT(amount, 0);
        // 0 means that nothing unlocks. Any other value must name a module whose own table gives
        // this same level; level 1 is looser and may name module 1 or nothing.
        const int unlock = levels.Getunlock(level);
        if (level == 1) {
            EXPECT_TRUE(unlock == 0 || unlock == 1);
        } else if (unlock != 0) {
            EXPECT_EQ(modules.GetunlockLevel(unlock), level);
        }
    }
    // The opposite direction of the check above, so that no module is left unannounced: module 2
    // unlocks at level 3, so the row of level 3 must name 2. Module 1 is left to the rule for
    // level 1.
    for (int module = 2; module <= 6; ++module) {
        EXPECT_EQ(levels.Getunlock(modules.GetunlockLevel(module)), module);
    }
    EXPECT_TRUE(levels.GetrewardType(1).empty());
}

TEST_F(ContentPack, TasksAchievementsLoginAndSlotsCanBeCompletedAndPaid) {
    const swCsvtask& tasks = *manager_->GetCsvtask();
    // Type and amount for each task, with task 1 in row 0: task 3 must have type 3 and amount 20.
    const int fixed[6][2] = {{1, 3}, {2, 3}, {3, 20}, {4, 1}, {5, 1}, {7, 5}};
    for (int id = 1; id <= 6; ++id) {
        EXPECT_EQ(tasks.Gettarget_type(id), fixed[id - 1][0]) << "task " << id;
        EXPECT_EQ(tasks.Gettarget_num(id), fixed[id - 1][1]) << "task " << id;
        EXPECT_GE(tasks.Getreward_type(id), 1);
        EXPECT_LE(tasks.Getreward_type(id), 3);
        EXPECT_GT(tasks.Getreward_num(id), 0);
        ASSERT_TRUE(manager_->GetCsvlanguage()->HasID(tasks.Getdes(id)));
        EXPECT_LE(placeholders(manager_->GetCsvlanguage()->GetEN(tasks.Getdes(id))), 1);
        // The lower limit is not idle, as a stray percent sign counts as -1 and would pass the
        // upper one.
        EXPECT_GE(placeholders(manager_->GetCsvlanguage()->GetEN(tasks.Getdes(id))), 0);
    }

    const swCsvachievement& achievements = *manager_->GetCsvachievement();
    const int levels = manager_->GetCsvsection()->GetMaxID();
    const int stages = manager_->GetCsvsectionrandom()->GetMaxID();
    const std::set<int> types = {1, 2, 3, 4, 5, 6, 8, 9, 12, 13, 14, 15};
    for (int id : achievements.GetIDs()) {
        SCOPED_TRACE("achievement " + std::to_string(id));
        const int type = achievements.Gettarget_type(id);
        const int target = achievements.Gettarget_num(id);
        EXPECT_TRUE(types.count(type));
        EXPECT_GT(target, 0);
        // Targets that count levels or stages may not exceed what the tables hold, or the
        // achievement could not be reached. These two limits follow the tables, while those for
        // types 14 and 15 are fixed numbers.
        if (type == 1) {
            EXPECT_LE(target, levels);
        }
        if (type == 6) {
            EXPECT_LE(target, stages);
        }
        if (type == 14) {
            EXPECT_LE(target, 35);
        }
        if (type == 15) {
            EXPECT_LE(target, 7);
        }
        EXPECT_GE(achievements.Getreward_type(id), 1);
        EXPECT_LE(achievements.Getreward_type(id), 3);
        EXPECT_GT(achievements.Getreward_num(id), 0);
        expectText(achievements.Getdes(id), 1, "achievement");
    }

    const swCsvlogin& login = *manager_->GetCsvlogin();
    for (int day : login.GetIDs()) {
        EXPECT_GE(login.Getreward_type(day), 1);
        // Login rewards may be of type 4 as well, unlike those of tasks and achievements, which
        // end at 3.
        EXPECT_LE(login.Getreward_type(day), 4);
        EXPECT_GT(login.Getreward_num(day), 0);
        EXPECT_FALSE(login.Getfile(day).empty());
    }
    const swCsvslot& slots = *manager_->GetCsvslot();
    for (int id : slots.GetIDs()) {
        const std::string caption = slots.Getdes(id);
        EXPECT_FALSE(caption.empty());
        for (char c : caption) {
            // The cast is needed because isalnum is undefined for negative values, which a plain
            // char holds for bytes above 127 where char is signed.
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == ' ')
                << "slot " << id << " caption \"" << caption << "\" is drawn in a Latin-only font";
        }
    }
}

TEST_F(ContentPack, NamedTracksExistAndAreLongEnoughForTheirRollIn) {
    const std::string folder = generatedDir();
    // The paths come from a separate build target, so without them the test is skipped and does
    // not fail.
    if (folder.empty() || !std::filesystem::is_directory(folder + "/path")) {
        GTEST_SKIP() << "no generated paths in \"" << folder << "\" (build the velk_tracks target)";
    }
    const swCsvsection& levels = *manager_->GetCsvsection();
    for (int id : levels.GetIDs()) {
        SCOPED_TRACE("level " + std::to_string(id));
        EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/" + levels.Getlinefile(id)));
        for (const auto& file : levels.Getdatafile(id)) {
            EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/" + file)) << file;
            // The opening roll-in plus the half-speed stretch must end before the hole.
            EXPECT_GT(pathLength(folder, file), levels.Getrollball(id) * 60 + 300) << file;
        }
    }
    const swCsvline& layouts = *manager_->GetCsvline();
    for (int r : layouts.GetIDs()) {
        SCOPED_TRACE("endless layout " + std::to_string(r));
        EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/" + layouts.Getlinefile(r)));
        for (const auto& file : layouts.Getdatafile(r)) {
            EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/" + file)) << file;
            // Layouts have no roll-in count of their own to compute from, so one fixed minimum
            // holds for each of their paths.
            EXPECT_GE(pathLength(folder, file), 2800) << file << ": 20 balls roll in";
        }
    }
}
