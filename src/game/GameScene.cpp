/*
 * Sets up and runs the game layer: init checks the table row and the layout, charges the props,
 * places the screen parts and builds the level, and prepare starts play one second later.
 * initWithLevel fills lines and emitters, the two lists that the shot and colour methods work on.
 * Shooter colours are drawn freely while chain balls are still being created, and afterwards only
 * from the colours left on the lines. Crushed balls are gathered in memory and written to the
 * achievements in one go, at the latest when the layer leaves the stage.
 */
#include "game/GameScene.h"

#include "chain/Ball.h"
#include "chain/GameLine.h"
#include "config/swCsvMgr.h"
#include "dialog/WidgetText.h"
#include "game/FreePropOffer.h"
#include "game/LevelPictures.h"
#include "platform/AudioUtil.h"
#include "progress/AchvData.h"
#include "progress/StoreCodec.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"
#include "shooter/Emitter.h"

#include "engine/assets/LayoutReader.h"
#include "engine/core/CallFunc.h"
#include "engine/core/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/services/Analytics.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace {

const char* const kLayout = "UI/GameScene.csb";

}  // namespace

GameScene::GameScene() = default;
GameScene::~GameScene() = default;

void GameScene::onExit() {
    // Leaving the level in whatever way still stores the balls crushed since the last save; it
    // comes before the base class takes the layer off.
    saveCrushedBalls();
    velk::Layer::onExit();
}

GameScene* GameScene::create() {
    // A new object starts with one reference. A failed init gives it back at once, a successful
    // one hands it to the autorelease pool, so a caller that wants to keep the layer must add or
    // retain it.
    GameScene* scene = new (std::nothrow) GameScene();
    if (scene == nullptr) return nullptr;
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

GameScene* GameScene::create(int levelId, Game_Mode mode, const std::vector<int>& effects,
                             const std::vector<int>& skills) {
    GameScene* scene = new (std::nothrow) GameScene();
    if (scene == nullptr) return nullptr;
    if (!scene->init(levelId, mode, effects, skills)) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

velk::Scene* GameScene::createScene(int levelId, Game_Mode mode, const std::vector<int>& effects,
                                    const std::vector<int>& skills) {
    velk::Scene* scene = velk::Scene::create();
    if (scene == nullptr) return nullptr;
    GameScene* layer = create(levelId, mode, effects, skills);
    // A level that cannot be started yields no scene at all, so callers have to check for null
    // before showing it.
    if (layer == nullptr) return nullptr;
    scene->addChild(layer);
    return scene;
}

// Endless stages and chapter levels are numbered in separate tables, so the same id may exist in
// one and be unknown in the other.
bool GameScene::hasTableRow(int levelId, Game_Mode mode) {
    swCsvMgr* tables = swCsvMgr::CreateInstance();
    if (mode == MODE_ENDLESS) return tables->GetCsvsectionrandom()->GetByID(levelId) != nullptr;
    return tables->GetCsvsection()->GetByID(levelId) != nullptr;
}

bool GameScene::init() {
    if (!velk::Layer::init()) return false;
    setName("GameScene");
    return true;
}

bool GameScene::hasEffect(int id) const {
    return std::find(effects.begin(), effects.end(), id) != effects.end();
}

bool GameScene::init(int levelIdValue, Game_Mode modeValue, const std::vector<int>& effectsValue,
                     const std::vector<int>& skillsValue) {
    if (!velk::Layer::init()) return false;
    // A level the tables do not know would be a black screen that never ends.
    if (!hasTableRow(levelIdValue, modeValue)) {
        velk::logError("%s %d is not in %s; not started",
                       modeValue == MODE_ENDLESS ? "endless stage" : "level", levelIdValue,
                       modeValue == MODE_ENDLESS ? "csv/sectionrandom.csv" : "csv/section.csv");
        return false;
    }
    // The layout is checked before anything is paid or counted: a level that cannot be shown
    // must not cost the player its props.
    velk::Node* layout = velk::LayoutReader::load(kLayout);
    if (layout == nullptr) {
        velk::logError("%s: the game screen cannot be built without its layout", kLayout);
        return false;
    }

    if (AudioUtil* audio = AudioUtil::getInstance()) {
        audio->stopSoundBackground();
        audio->playSoundBackground("sound/bgsound.mp3", true);
    }
    AchvData::CreateInstance()->addGameTimes(1);

    // These fields come before the steps below: chargeEffects reads the mode, level and props,
    // placeHead prints the target score, and initWithLevel looks for effect 3.
    levelId = levelIdValue;
    mode = modeValue;
    effects = effectsValue;
    skills = skillsValue;
    updataTargetScore();

    chargeEffects();
    setName("GameScene");
    // This sets bg, which the three calls after it and initWithLevel build on. The head's height
    // is passed on because a popup is placed below it.
    placeLayout(layout);
    const float headHeight = placeHead();
    openAimDialog();
    placePopups(headHeight);
    WidgetText::set(scoreLabel, std::to_string(score));
    WidgetText::set(lvLabel, std::to_string(levelId));

    initSet();
    initStarAndPro();
    initSkill();
    updataAims();
    initWithLevel(levelId);
    LevelPictures::preload();
    add_touch_event();
    add_key_event();
    scheduleUpdate();
    prepare();
    return true;
}

void GameScene::chargeEffects() {
    // A prop the start dialog offered for free is not charged, once: the offer is taken by
    // this start whether or not the prop was brought.
    int freeProp = mode == MODE_LEVEL ? FreePropOffer::take(levelId) : 0;
    if (effects.empty()) return;
    velk::Analytics::getInstance().event("Specialeffect");
    TaskData::CreateInstance()->setSpecialEffect(true);
    AchvData::CreateInstance()->addSpecialEffTimes(static_cast<int>(effects.size()));
    UserData* user = UserData::CreateInstance();
    swCsvMgr* tables = swCsvMgr::CreateInstance();
    for (int id : effects) {
        // Only one copy is free: with effects {3, 3} and 3 on offer, the first is skipped,
        // freeProp becomes 0, and the second is paid for.
        if (id == freeProp) {
            freeProp = 0;
            continue;
        }
        int price = tables->GetCsveffect()->Getpride(id);
        if (price > 0) user->useGold(static_cast<unsigned>(price));
    }
}

void GameScene::placeLayout(velk::Node* layout) {
    velk::Director* director = velk::Director::getInstance();
    velk::Size window = director->getVisibleSize();
    velk::Vec2 origin = director->getVisibleOrigin();
    root = layout;
    addChild(root);
    root->setPosition(origin + velk::Vec2(window.width / 2, window.height / 2));

    bg = root->getChildByName("bg");
    // From here on bg is never null, and the methods that follow use it without a check.
    if (bg == nullptr) {
        velk::logError("%s: no widget \"bg\"; the level is built on the layout root", kLayout);
        bg = root;
    }
    // The background picture is set only if bg is an image view; an id of 4 loads
    // "section/pass4_bk.jpg".
    if (auto* image = dynamic_cast<velk::ImageView*>(bg)) {
        char file[64];
        std::snprintf(file, sizeof file, "section/pass%d_bk.jpg",
                      swCsvMgr::CreateInstance()->GetCsvsection()->Getbackfileid(levelId));
        image->loadTexture(file);
    }
}

float GameScene::placeHead() {
    velk::Director* director = velk::Director::getInstance();
    velk::Size window = director->getVisibleSize();
    velk::Vec2 origin = director->getVisibleOrigin();
    head = bg->getChildByName("head");
    // Stays 0 without a head, so the popup below it is then measured from the top edge of the
    // window.
    float headHeight = 0.0f;
    if (head != nullptr) {
        headHeight = head->getContentSize().height;
        // The point is worked out in world coordinates and converted, since head is a child of bg.
        // In a window 1136 high with its origin at 0, a head 100 high gets the world height 1086.
        head->setPosition(
            bg->convertToNodeSpace(origin + velk::Vec2(window.width / 2, window.height - headHeight / 2)));
        targetLabel = head->getChildByName("targetscore");
        scoreLabel = head->getChildByName("score");
        lvLabel = head->getChildByName("lv");
    } else {
        velk::logError("%s: no widget \"head\"; the score and aim are not shown", kLayout);
    }
    if (targetLabel != nullptr) {
        targetLabel->setVisible(mode == MODE_ENDLESS);
        if (mode == MODE_ENDLESS) WidgetText::set(targetLabel, std::to_string(targetScore));
        // The stage's target score says what it is, as the level number does.
        if (velk::Node* caption = head->getChildByName("target_caption"))
            caption->setVisible(mode == MODE_ENDLESS);
    }
    return headHeight;
}

void GameScene::placePopups(float headHeight) {
    velk::Director* director = velk::Director::getInstance();
    velk::Size window = director->getVisibleSize();
    velk::Vec2 origin = director->getVisibleOrigin();
    if (velk::Node* combos = bg->getChildByName("combos")) {
        combos->setVisible(false);
        combos->setPosition(bg->convertToNodeSpace(
            origin + velk::Vec2(combos->getContentSize().width / 2, window.height / 4)));
    }
    if (velk::Node* package = bg->getChildByName("package")) {
        package->setVisible(false);
        package->setPosition(bg->convertToNodeSpace(
            origin + velk::Vec2(window.width * 3 / 4, window.height - headHeight - 15)));
    }
}

// Builds the track picture, the chains and the shooters for this id. It clears what an earlier
// call left, so it can be used again for another stage on the same layer.
void GameScene::initWithLevel(int id) {
    swCsvMgr* tables = swCsvMgr::CreateInstance();
    std::string trackFile;
    std::vector<std::string> pathFiles;
    std::vector<int> emitterPos;
    int countball = 0;
    int rollball = 0;
    int speed = 0;
    if (mode == MODE_LEVEL) {
        swCsvsection* section = tables->GetCsvsection();
        trackFile = section->Getlinefile(id);
        pathFiles = section->Getdatafile(id);
        countball = section->Getcountball(id);
        rollball = section->Getrollball(id);
        speed = section->Getspeed(id);
        // Effect 3 slows the chains by its table number: a speed of 50 and a number of 10 give 40.
        if (hasEffect(3)) speed -= tables->GetCsveffect()->Getnum(3);
        emitterPos = section->Getemitterpos(id);
    } else {
        swCsvline* table = tables->GetCsvline();
        // Rows count from 1. A random row supplies the track, its paths and the shooter places; 42
        // is the range used when the table reports no rows.
        int rows = table->GetCount() > 0 ? static_cast<int>(table->GetCount()) : 42;
        int r = velk::Random::uniform(1, rows);
        trackFile = table->Getlinefile(r);
        pathFiles = table->Getdatafile(r);
        emitterPos = table->Getemitter(r);
        // The stage's own row gives only the speed; the ball counts are the same for every endless
        // stage.
        speed = tables->GetCsvsectionrandom()->Getspeed(id);
        rollball = 20;
        countball = 15000;
    }
    if (mode == MODE_LEVEL && pathFiles.empty()) {
        velk::logError("csv/section.csv: level %d has no path files; it has no chains", id);
    }

    // Chains and shooters are children of the track picture, so removing it takes them off the
    // screen too; the lists keep their references until they are cleared below.
    if (trackImage != nullptr) {
        trackImage->removeFromParent();
        trackImage = nullptr;
    }
    trackImage = velk::ImageView::create(trackFile);
    // An empty picture stands in for one that cannot be loaded, because the chains and shooters
    // need a parent.
    if (trackImage == nullptr) trackImage = velk::ImageView::create();
    bg->addChild(trackImage);
    const velk::Size& bgSize = bg->getContentSize();
    trackImage->setPosition(velk::Vec2(bgSize.width / 2, bgSize.height / 2));

    lines.clear();
    for (const std::string& file : pathFiles) {
        // Negative table values are raised to 0 before the cast; -1 would otherwise turn into a
        // huge unsigned count.
        GameLine* line = GameLine::create(
            file, static_cast<unsigned>(std::max(id, 0)), static_cast<unsigned>(std::max(countball, 0)),
            static_cast<unsigned>(std::max(rollball, 0)), static_cast<float>(speed), mode);
        if (line == nullptr) {
            velk::logError("%s: path not usable; the level goes on without this chain", file.c_str());
            continue;
        }
        lines.emplace_back(line);
        trackImage->addChild(line);
    }

    // Shooters come after the chains because getRandomEmitterBall asks the lines which colours to
    // draw from.
    emitters.clear();
    if (emitterPos.size() % 2 != 0) {
        velk::logWarning("level %d: odd emitter position list; the last value is ignored", id);
    }
    // Positions come as x, y pairs: five values give two shooters. Comparing i + 1 also keeps an
    // empty list from being read.
    for (size_t i = 0; i + 1 < emitterPos.size(); i += 2) {
        Emitter* emitter = Emitter::create(false);
        if (emitter == nullptr) continue;
        // Only the colours are taken: the emitter keeps the balls it made itself.
        if (velk::RefPtr<Ball> b = velk::RefPtr<Ball>(getRandomEmitterBall()))
            emitter->changeB1(b->getType());
        if (velk::RefPtr<Ball> b = velk::RefPtr<Ball>(getRandomEmitterBall()))
            emitter->changeB2(b->getType());
        emitter->setPosition(static_cast<float>(emitterPos[i]), static_cast<float>(emitterPos[i + 1]));
        emitter->setTag(-1);
        trackImage->addChild(emitter);
        emitters.emplace_back(emitter);
    }
}

void GameScene::prepare() {
    state = STATE_PREPARED;
    runAction(
        velk::Sequence::create(velk::DelayTime::create(1.0f), velk::CallFunc::create([this] { start(); })));
}

GameScene* GameScene::getRunning() {
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    if (running == nullptr) return nullptr;
    // Finds the layer by the name set in init, so it must be a direct child of the running scene.
    // Callers get null when another scene is running.
    return dynamic_cast<GameScene*>(running->getChildByName("GameScene"));
}

void GameScene::addBallNum(int n) { ballNum += n; }

// ---- Shots, crushes and shooters ----

void GameScene::notifyAddCrushBall(Ball* ball) {
    // A null ball still counts in the total. By colour, only those already entered in crushByType
    // are counted; others are passed over.
    ++crushCount;
    if (ball == nullptr) return;
    auto it = crushByType.find(ball->getType());
    if (it != crushByType.end()) ++it->second;
}

void GameScene::countCrushedGroup(int n) { crushedUnsaved = StoreCodec::addSaturated(crushedUnsaved, n); }

void GameScene::saveCrushedBalls() {
    // The reset below makes repeated saves harmless: a second call finds 0 and writes nothing.
    if (crushedUnsaved == 0) return;
    AchvData::CreateInstance()->addCrushBall(crushedUnsaved);
    crushedUnsaved = 0;
}

void GameScene::addGiftNum(int n) { giftNum += n; }

void GameScene::notifyInsertComplete() { checkPass(); }

void GameScene::addLine(GameLine* line) {
    // Null is kept out of the list, as the loops over lines use each entry without a check.
    if (line != nullptr) lines.emplace_back(line);
}

void GameScene::addEmitter(Emitter* emitter) {
    if (emitter != nullptr) emitters.emplace_back(emitter);
}

velk::Vec2 GameScene::getNearPos(const velk::Vec2& from, const velk::Vec2& to) {
    velk::Vec2 best;
    // Distances are compared squared, so this start value means 1000 units: a point 900 away
    // (810000) is accepted, one 1200 away (1440000) is not. Of several chains the one nearest to
    // from wins, and a zero point from a line counts as no hit.
    float bestDistance = 1000000.0f;
    for (const velk::RefPtr<GameLine>& line : lines) {
        velk::Vec2 p = line->getNearPos(from, to);
        if (p == velk::Vec2::ZERO) continue;
        float d = p.distanceSquared(from);
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

bool GameScene::isNeedAssignShootBall() const {
    // True once every chain has created all its balls. With no lines it is true as well, and
    // callers then find an empty colour list, which they handle apart.
    return std::all_of(lines.begin(), lines.end(),
                       [](const velk::RefPtr<GameLine>& line) { return line->isAllBallCreate(); });
}

std::vector<int> GameScene::getTypes() const {
    std::vector<int> types;
    for (const velk::RefPtr<GameLine>& line : lines) {
        std::vector<int> own = line->getTypes();
        // Repeats are kept, which weights the later draw: {1, 2} from one line and {2, 3} from
        // another make 2 come up in two picks out of four.
        types.insert(types.end(), own.begin(), own.end());
    }
    return types;
}

bool GameScene::canEmitterCreateBall() {
    if (mode != MODE_LEVEL || levelId <= 0) return true;
    swCsvMgr* tables = swCsvMgr::CreateInstance();
    if (tables->GetCsvsection()->Getwintype(levelId) != 12) return true;
    // Win type 12 limits the shots: with a limit of 30, balls are allowed while 0 to 29 have been
    // created. Other win types, endless stages and a scene without a level have no limit here.
    return createdShotBalls < aimLimit();
}

int GameScene::levelTypeCount() const {
    // The scene's level row gives the number of colours (an endless stage past the level table
    // takes the last row below it); a bare scene asks the level of its lines.
    unsigned id =
        levelId > 0 ? static_cast<unsigned>(levelId) : (lines.empty() ? 0u : lines.front()->getLevelId());
    const csvsection_s* row = GameLine::getColourRow(id);
    // Keeps the count usable as the upper end of a draw from 1: a table value of 0 becomes 1, 9
    // becomes 7, and a missing row gives 1.
    return row != nullptr ? std::clamp(row->typenum, 1, 7) : 1;
}

Ball* GameScene::getRandomEmitterBall() {
    int typeCount = levelTypeCount();
    int t = BALL_CYAN;
    // With all chain balls out, a colour no longer on the lines could match nothing, so the draw
    // is limited to those present. An empty list falls back to any of the level's colours.
    if (isNeedAssignShootBall()) {
        std::vector<int> types = getTypes();
        t = types.empty()
                ? velk::Random::uniform(1, typeCount)
                : types[static_cast<size_t>(velk::Random::uniform(0, static_cast<int>(types.size()) - 1))];
    } else {
        t = velk::Random::uniform(1, typeCount);
        // The first ball of a colour leaves the run at 0, and the second, third and fourth raise
        // it to 1, 2 and 3. A fifth makes it 4, so another colour is drawn and the run starts
        // again at 0.
        if (t == lastRandomType) {
            // The same colour at most four times in a row; one colour cannot be avoided.
            if (++sameTypeRun > 3 && typeCount > 1) {
                t = GameLine::drawColour(typeCount, lastRandomType);
                sameTypeRun = 0;
            }
        } else {
            sameTypeRun = 0;
        }
        lastRandomType = t;
    }
    Ball* ball = Ball::create(static_cast<Ball_Type>(t));
    // Only a ball that was really made counts towards the shot limit.
    if (ball != nullptr) ++createdShotBalls;
    return ball;
}

void GameScene::changeEmitterBallType() {
    if (!isNeedAssignShootBall()) return;
    std::vector<int> types = getTypes();
    int typeCount = levelTypeCount();
    auto pick = [&types, typeCount] {
        if (types.empty()) return velk::Random::uniform(1, typeCount);
        return types[static_cast<size_t>(velk::Random::uniform(0, static_cast<int>(types.size()) - 1))];
    };
    // Picked once, before the loop, so shooters that need a change in the same place get the same
    // colour: two with a vanished colour in getB1 both receive t1.
    Ball_Type t1 = static_cast<Ball_Type>(pick());
    Ball_Type t2 = static_cast<Ball_Type>(pick());
    Ball_Type t3 = static_cast<Ball_Type>(pick());
    auto gone = [&types](Ball* b) {
        // A wild ball is never replaced, although its type is not among the chain colours. With no
        // colours left, every other ball counts as gone and gets one of the free draws.
        return b != nullptr && b->getType() != BALL_WILD &&
               std::find(types.begin(), types.end(), b->getType()) == types.end();
    };
    for (const velk::RefPtr<Emitter>& e : emitters) {
        if (gone(e->getB1())) e->changeB1(t1);
        if (gone(e->getB2())) e->changeB2(t2);
        if (gone(e->getB3())) e->changeB3(t3);
    }
}
// ---- end of shots, crushes and shooters ----
