/*
 * Holds the table of screens the gallery can show and the recipes that stage them. makeStates
 * pairs a screen and state name with a function that runs later, on a stage handed to it, so
 * building the table opens nothing. A typical recipe sets the player's progress and purse, opens
 * the map or a level, adds a dialog and steps the engine to the wanted moment. Keep that order, so
 * that the progress is in place when the scene and the dialog are created. The table, the shapes
 * and the languages are each built once and handed out by reference.
 */
#include "tools/gallery/GalleryCatalog.h"

#include "app/LoadingScene.h"
#include "dialog/AddGoldDialog.h"
#include "dialog/AddLoveDialog.h"
#include "dialog/LevelUpDialog.h"
#include "dialog/PropDialog.h"
#include "dialog/UnlockDialog.h"
#include "game/CompleteDialog.h"
#include "game/FailDialog.h"
#include "game/GameScene.h"
#include "game/LoseDialog.h"
#include "game/WinDialog.h"
#include "progress/SectionData.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"
#include "screens/CardDialog.h"
#include "screens/GashaponDialog.h"
#include "screens/GradeDialog.h"
#include "screens/InfoDialog.h"
#include "screens/ModeDialog.h"
#include "screens/RewardDialog.h"
#include "screens/SkillInfoDialog.h"
#include "screens/StartDialog.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

#include <cctype>

namespace {

// Long enough for a dialog's pop-in (0.3 s after its backdrop) to settle.
constexpr float kSettle = 0.6f;
// The in-game dialogs open over a level that has rolled in.
constexpr float kRolledIn = 3.0f;

// A player part-way through chapter 1 with every feature a dialog needs (by default; a notice
// of a new player level or feature stages the player who has just reached it).
void midGame(GalleryStage& stage, int playerLevel = 8, int currentLevel = 22) {
    // A recipe that needs other values sets them after this call and before it opens a scene, as
    // the lives offer does with zero lives.
    stage.setProgress(playerLevel, currentLevel);
    stage.setGold(2480);
    stage.setLives(4);
    stage.setTokens(2);
}

// openGame by itself runs only one frame of the new level; the extra time here carries it past its
// opening.
void playLevel(GalleryStage& stage, int level, Game_Mode mode = MODE_LEVEL) {
    stage.openGame(level, mode);
    stage.step(kRolledIn);
}

// The dialog goes into the running scene at z-order 0, so the level must be open already. A null
// dialog is skipped by show, and the time still passes.
void showOverGame(GalleryStage& stage, velk::Node* dialog, float settle = kSettle) {
    stage.show(dialog);
    stage.step(settle);
}

// The win dialog of level 9 with [stars]; a new best when [newBest].
void win(GalleryStage& stage, int stars, bool newBest) {
    midGame(stage);
    // The dialog is given the score 4210: a stored 1200 is beaten by it, a stored 9000 is not.
    // This replaces the 400 + 37 * 9 = 733 points that setProgress stored for level 9, so it has
    // to come after midGame.
    SectionData::CreateInstance()->setSectionPassScore(9, newBest ? 1200 : 9000);
    playLevel(stage, 9);
    if (GameScene* game = GameScene::getRunning()) game->setLock();
    // After the stars have landed (0.2 s + 0.5 s a star) and before the gift overlay.
    showOverGame(stage, WinDialog::create(9, stars, 4210, 20 * stars, 100, 0, {}, 0.0f), 2.2f);
}

// A day of play: one task claimable, one collected, the others part-way.
void dayOfTasks() {
    // Writes straight into the task store, so it has to run before the dialog that lists the tasks
    // is created.
    TaskData* tasks = TaskData::CreateInstance();
    tasks->setThreeStarsTimes(1);
    tasks->setCompleteTimes(3);
    tasks->setSkillTimes(12);
    tasks->setSpecialEffect(true);
    tasks->setRewardedTask(4, true);
}

// The purse follows the player level: level 1 gets 1390 gold, 5 lives and no tokens, while level 4
// gets 1510 gold, 3 lives and 3 tokens.
void map(GalleryStage& stage, int playerLevel, int currentLevel) {
    stage.setProgress(playerLevel, currentLevel);
    stage.setGold(1350 + 40 * playerLevel);
    stage.setLives(playerLevel == 1 ? 5 : 3);
    stage.setTokens(playerLevel >= 4 ? 3 : 0);
    stage.openMap();
    stage.step(2.0f);
}

// Leaves the dialog idle when [spinSeconds] is zero or less. Otherwise it takes one token from the
// store and starts the spin by a direct call, so the caller must have given the player a token
// first; of midGame's two, one is left.
void openGashapon(GalleryStage& stage, float spinSeconds) {
    stage.openMap();
    GashaponDialog* dialog = GashaponDialog::create(0.0f);
    stage.show(dialog);
    stage.step(kSettle);
    // show has already skipped a null dialog; this check guards the call to start below.
    if (spinSeconds <= 0.0f || dialog == nullptr) return;
    UserData::CreateInstance()->useTwistedeggs(1);
    dialog->start();
    stage.step(spinSeconds);
}

void gashapon(GalleryStage& stage, float spinSeconds) {
    midGame(stage);
    openGashapon(stage, spinSeconds);
}

// The notice of player level [level], which the player on the map has just reached (at
// [currentLevel]), or over the gashapon whose experience prize took them there.
void levelUp(GalleryStage& stage, int level, int currentLevel, bool overGashapon) {
    midGame(stage, level, currentLevel);
    if (overGashapon) {
        openGashapon(stage, 0.0f);
    } else {
        stage.openMap();
    }
    // Z-order 20 puts the notice above the gashapon dialog, which openGashapon shows at 0.
    stage.show(LevelUpDialog::create(level, nullptr), 20);
    stage.step(1.0f);
}

void login(GalleryStage& stage, int day) {
    // The third argument leaves today's login reward untaken; by default setProgress would mark it
    // as taken.
    stage.setProgress(3, 6, true);
    UserData* user = UserData::CreateInstance();
    // The day is reached by adding the difference, so the result does not depend on the day the
    // profile starts with: from 1 to 7 adds 6.
    user->addLoginDay(day - user->getLoginDay());
    stage.openMap();
    stage.show(RewardDialog::create(0.0f), 10);
    stage.step(kSettle);
}

// [make] is a plain function pointer, so a lambda passed here cannot capture anything and must
// return exactly velk::Node*, hence the casts in the table. It is called only once the map is
// open, so the dialog is created with the stage ready.
void onMap(GalleryStage& stage, velk::Node* (*make)()) {
    midGame(stage);
    stage.openMap();
    stage.show(make(), 10);
    stage.step(kSettle);
}

std::vector<GalleryState> makeStates() {
    std::vector<GalleryState> states;
    // The names become a path through id(), so two states of one screen must still differ once
    // they are reduced to letters, digits and dashes. The order of these calls is the order of the
    // table: keep the states of a screen together, since the contact sheet groups neighbours.
    auto add = [&states](const char* screen, const char* state, std::function<void(GalleryStage&)> build) {
        states.push_back({screen, state, std::move(build)});
    };

    // No progress is set here, so the loading scene runs on the profile as the stage's constructor
    // left it.
    add("splash", "loading", [](GalleryStage& stage) {
        stage.getEngine().runScene(LoadingScene::createScene());
        stage.step(1.0f);
    });

    add("map", "player level 1", [](GalleryStage& stage) { map(stage, 1, 1); });
    add("map", "player level 4", [](GalleryStage& stage) { map(stage, 4, 11); });
    add("map", "player level 7", [](GalleryStage& stage) { map(stage, 7, 22); });
    add("map", "player level 40", [](GalleryStage& stage) { map(stage, 40, 120); });

    add("start", "without props", [](GalleryStage& stage) {
        stage.setProgress(1, 3);
        stage.openMap();
        stage.show(StartDialog::create(3, 0.0f), 10);
        stage.step(kSettle);
    });
    add("start", "with props", [](GalleryStage& stage) {
        midGame(stage);
        stage.openMap();
        stage.show(StartDialog::create(22, 0.0f), 10);
        stage.step(kSettle);
    });

    add("play", "aim card", [](GalleryStage& stage) {
        midGame(stage);
        stage.openGame(9, MODE_LEVEL);
        // Much shorter than playLevel's 3 s, to catch the card before the level has rolled in.
        stage.step(0.7f);
    });
    add("play", "one line", [](GalleryStage& stage) {
        midGame(stage);
        playLevel(stage, 9);
    });
    add("play", "two lines", [](GalleryStage& stage) {
        // Progress up to level 38 unlocks level 36; midGame would stop at 22.
        stage.setProgress(12, 38);
        playLevel(stage, 36);
    });
    add("play", "timed", [](GalleryStage& stage) {
        midGame(stage);
        playLevel(stage, 13);
    });
    add("play", "paused", [](GalleryStage& stage) {
        midGame(stage);
        playLevel(stage, 9);
        // The handler is called as the end of a touch, with no sender, in place of a real tap.
        // getRunning may give null, in which case the state is just the level in play.
        if (GameScene* game = GameScene::getRunning())
            game->pauseTouchDowm(nullptr, velk::Widget::TouchEventType::ENDED);
        stage.step(kSettle);
    });
    add("play", "restart", [](GalleryStage& stage) {
        midGame(stage);
        playLevel(stage, 9);
        if (GameScene* game = GameScene::getRunning()) {
            game->pauseTouchDowm(nullptr, velk::Widget::TouchEventType::ENDED);
            // Replay is reached through the pause, so the pause handler is called first and given
            // a moment before the second tap.
            stage.step(0.3f);
            game->replayTouchDown(nullptr, velk::Widget::TouchEventType::ENDED);
        }
        stage.step(kSettle);
    });

    add("win", "0 stars", [](GalleryStage& stage) { win(stage, 0, false); });
    add("win", "1 star", [](GalleryStage& stage) { win(stage, 1, false); });
    add("win", "2 stars", [](GalleryStage& stage) { win(stage, 2, false); });
    add("win", "3 stars", [](GalleryStage& stage) { win(stage, 3, false); });
    add("win", "3 stars new best", [](GalleryStage& stage) { win(stage, 3, true); });

    // Player levels 2 and 3 pay one and two rewards; the gashapon opens at 3, so a prize of
    // experience can take its player to 6 (two rewards again).
    add("level-up", "one reward", [](GalleryStage& stage) { levelUp(stage, 2, 5, false); });
    add("level-up", "two rewards", [](GalleryStage& stage) { levelUp(stage, 3, 8, false); });
    add("level-up", "over the gashapon", [](GalleryStage& stage) { levelUp(stage, 6, 18, true); });
    add("unlock", "gashapon", [](GalleryStage& stage) {
        // Right after the level-up to 3 that opens it.
        midGame(stage, 3, 8);
        stage.openMap();
        stage.show(UnlockDialog::create(2, 0.0f), 10);
        stage.step(kSettle);
    });

    add("fail", "without props", [](GalleryStage& stage) {
        stage.setProgress(1, 3);
        playLevel(stage, 3);
        // The game is locked before its closing dialog goes in, as in the win and the endless end
        // states.
        if (GameScene* game = GameScene::getRunning()) game->setLock();
        showOverGame(stage, FailDialog::create(3, 0.0f));
    });
    add("fail", "with props", [](GalleryStage& stage) {
        midGame(stage);
        playLevel(stage, 22);
        if (GameScene* game = GameScene::getRunning()) game->setLock();
        showOverGame(stage, FailDialog::create(22, 0.0f));
    });

    add("endless", "in play", [](GalleryStage& stage) {
        midGame(stage);
        // A best of 6 against a run at stage 4 keeps the run below the record.
        UserData::CreateInstance()->setEndlessBestLv(6);
        playLevel(stage, 4, MODE_ENDLESS);
    });
    add("endless", "stage banner", [](GalleryStage& stage) {
        midGame(stage);
        playLevel(stage, 4, MODE_ENDLESS);
        if (GameScene* game = GameScene::getRunning()) game->setLock();
        stage.show(CompleteDialog::create(4), 1000);
        stage.step(0.7f);
    });
    add("endless", "run over", [](GalleryStage& stage) {
        midGame(stage);
        UserData::CreateInstance()->setEndlessBestLv(6);
        playLevel(stage, 4, MODE_ENDLESS);
        if (GameScene* game = GameScene::getRunning()) game->setLock();
        showOverGame(stage, LoseDialog::create(4, 0, 0.0f));
    });

    add("info", "daily tasks", [](GalleryStage& stage) {
        midGame(stage);
        dayOfTasks();
        stage.openMap();
        // The first argument picks the page: 1 for the tasks, 2 for the achievements, 3 for the
        // skills.
        stage.show(InfoDialog::create(1, 0.0f), 10);
        stage.step(kSettle);
    });
    add("info", "achievements", [](GalleryStage& stage) {
        onMap(stage, [] { return static_cast<velk::Node*>(InfoDialog::create(2, 0.0f)); });
    });
    add("info", "skills", [](GalleryStage& stage) {
        onMap(stage, [] { return static_cast<velk::Node*>(InfoDialog::create(3, 0.0f)); });
    });

    add("gashapon", "idle", [](GalleryStage& stage) { gashapon(stage, 0.0f); });
    // Both this time and the next are counted from start(): after 1.5 s the spin is still going,
    // after 7 s it is over and the prize is paid.
    add("gashapon", "spinning", [](GalleryStage& stage) { gashapon(stage, 1.5f); });
    add("gashapon", "paid", [](GalleryStage& stage) { gashapon(stage, 7.0f); });

    add("login", "day 1", [](GalleryStage& stage) { login(stage, 1); });
    add("login", "day 7", [](GalleryStage& stage) { login(stage, 7); });

    add("lives", "offers", [](GalleryStage& stage) {
        midGame(stage);
        // Replaces midGame's four lives before the map and the dialog are created.
        stage.setLives(0);
        stage.openMap();
        stage.show(AddLoveDialog::create(MODE_LEVEL, 0, {}, {}, 0.0f), 10);
        stage.step(kSettle);
    });
    add("gold", "offer", [](GalleryStage& stage) {
        onMap(stage, [] { return static_cast<velk::Node*>(AddGoldDialog::create(0.0f)); });
    });
    add("grade", "player level", [](GalleryStage& stage) {
        onMap(stage, [] { return static_cast<velk::Node*>(GradeDialog::create(0.0f)); });
    });
    add("mode", "endless", [](GalleryStage& stage) {
        onMap(stage, [] { return static_cast<velk::Node*>(ModeDialog::create(0.0f)); });
    });
    add("props", "information", [](GalleryStage& stage) {
        onMap(stage, [] { return static_cast<velk::Node*>(PropDialog::create(0, 0.0f)); });
    });
    add("skills", "information", [](GalleryStage& stage) {
        onMap(stage, [] { return static_cast<velk::Node*>(SkillInfoDialog::create(0.0f)); });
    });
    add("card", "upgrade card", [](GalleryStage& stage) {
        onMap(stage, [] { return static_cast<velk::Node*>(CardDialog::create(0.0f)); });
    });
    return states;
}

// Lower-cases letters and digits and turns each run of other characters into one dash, with none
// at either end. In "3 stars, new best" the comma adds a dash and the space after it finds one
// already there, giving 3-stars-new-best. Text without a letter or digit gives an empty string.
std::string slug(const std::string& text) {
    std::string out;
    for (char c : text) {
        // isalnum and tolower are undefined for negative values, which a plain char can hold for
        // the bytes of UTF-8 text.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u)) {
            out += static_cast<char>(std::tolower(u));
        } else if (!out.empty() && out.back() != '-') {
            out += '-';
        }
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out;
}

}  // namespace

// The slash is added outside slug, which would turn it into a dash. Used as a path, the id
// therefore gives each screen a folder of its own.
std::string GalleryState::id() const { return slug(screen) + "/" + slug(state); }

// The frames match their names: 720 / 1280 is 9:16, 720 / 1560 is 9:19.5 and 960 / 1280 is 3:4.
// The first field goes into file names, so it uses an x where the label has a colon.
const std::vector<GalleryShape>& galleryShapes() {
    static const std::vector<GalleryShape> shapes = {
        {"9x16", "9:16 phone", velk::Size(720.0f, 1280.0f)},
        {"9x19.5", "9:19.5 tall phone", velk::Size(720.0f, 1560.0f)},
        {"3x4", "3:4 tablet", velk::Size(960.0f, 1280.0f)},
    };
    return shapes;
}

// The two Chinese entries share one LanguageType, so only the country, CN or TW, tells them apart
// for the game.
const std::vector<GalleryLanguage>& galleryLanguages() {
    static const std::vector<GalleryLanguage> languages = {
        {"en", "English", velk::LanguageType::ENGLISH, "US"},
        {"zh-CN", "Simplified Chinese", velk::LanguageType::CHINESE, "CN"},
        {"zh-TW", "Traditional Chinese", velk::LanguageType::CHINESE, "TW"},
    };
    return languages;
}

const std::vector<GalleryState>& galleryStates() {
    // Built at the first call and kept until the program ends, so references into the table stay
    // valid.
    static const std::vector<GalleryState> states = makeStates();
    return states;
}
