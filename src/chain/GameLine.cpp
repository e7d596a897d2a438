/*
 * Builds one ball chain on its path curve and moves it from callback to callback. Initialisation
 * turns the path file into a curve and overlap sprites; start() then plays the star trail, which
 * hands over to the fast roll-in, which hands over to the steady push. Roll-in and push move the
 * tail ball, and moveRun passes the motion on to the balls it touches, while knock-backs pull a
 * run the other way. Fractions of a step wait in remainders, so balls sit on whole steps.
 * Knock-backs stop the push and restart it when they end, unless the line is paused or finished.
 * start() needs a successful initWithFile, since the callbacks use the curve unchecked.
 */
#include "chain/GameLine.h"

#include "config/swCsvMgr.h"
#include "level/OverlapRect.h"
#include "level/PathReader.h"

#include "engine/assets/PropertyList.h"
#include "engine/core/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/core/FadeIn.h"
#include "engine/core/FadeOut.h"
#include "engine/core/RemoveSelf.h"
#include "engine/core/ScaleTo.h"
#include "engine/core/ScratchVector.h"
#include "engine/core/Sequence.h"
#include "engine/core/Spawn.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <new>

using ChainRules::takeWholeSteps;

GameLine* GameLine::create(const std::string& pathFile, unsigned levelId, unsigned countball,
                           unsigned rollball, float speed, Game_Mode mode) {
    GameLine* line = new (std::nothrow) GameLine();
    if (line == nullptr) return nullptr;
    if (!line->initWithFile(pathFile, levelId, countball, rollball, speed, mode)) {
        // The caller sees only null, so the half-built line has to give up its reference here.
        line->release();
        return nullptr;
    }
    line->autorelease();
    return line;
}

GameLine::~GameLine() { unscheduleAllCallbacks(); }

bool GameLine::initWithFile(const std::string& pathFile, unsigned levelIdValue, unsigned countballValue,
                            unsigned rollballValue, float speedValue, Game_Mode modeValue) {
    if (!velk::Node::init()) return false;
    // Room for the per-frame walks from the start, so play never grows them.
    movedBuffer.reserve(64);
    orderBuffer.reserve(64);
    stepBuffer.reserve(64);
    runBuffer.reserve(64);
    idBuffer.reserve(16);
    collisionBuffer.reserve(8);
    levelId = levelIdValue;
    // The cap comes before the cast: a count above the int range could turn negative, and
    // isAllBallCreate would then be true before the first ball.
    countball = static_cast<int>(std::min<unsigned>(countballValue, 1u << 30));
    rollball = static_cast<int>(std::min<unsigned>(rollballValue, 1u << 30));
    // A speed below one step per second would freeze the chain, and the roll into the hole
    // with it.
    speed = speedValue;
    // Written as a negated comparison so that NaN, which fails every ordering test, is replaced as
    // well.
    if (!(speed >= 1.0f)) {
        velk::logWarning("%s: chain speed %g raised to 1 step per second", pathFile.c_str(),
                         static_cast<double>(speedValue));
        speed = 1.0f;
    }
    mode = modeValue;
    state = LINE_READY;
    rollRemainder = 0.0f;
    pushRemainder = 0.0f;
    overlaps.clear();

    swCsvMgr* tables = swCsvMgr::CreateInstance();
    if (mode == MODE_LEVEL) {
        specialQuota = tables->GetCsvsection()->Getspecialball(static_cast<int>(levelId));
    } else if (mode == MODE_ENDLESS) {
        specialQuota = tables->GetCsvsectionrandom()->Getspecialball(static_cast<int>(levelId));
    }

    // A name of neither format, or a binary file without a curve, leaves curve null; the check
    // after initRand turns both into a failed creation.
    switch (PathReader::formatForName(pathFile)) {
    case PathReader::Format::KeyValue: createMapdataXml(pathFile); break;
    case PathReader::Format::Binary: createMapdataBinary(pathFile); break;
    case PathReader::Format::None: break;
    }
    initRand();
    // Every motion needs a curve of at least two steps; such a line is not made at all.
    if (curve == nullptr || curve->getLenght() < 2 || curve->getPointCount() == 0) {
        velk::logError("path file not readable: %s", pathFile.c_str());
        return false;
    }
    placeEndHole();
    scheduleUpdate();
    return true;
}

void GameLine::update(float) {}

// ---------------------------------------------------------------- path

void GameLine::createMapdataXml(const std::string& file) {
    velk::ValueMap doc = velk::PropertyList::readFile(file);
    auto text = [&doc](const char* key, std::string& out) {
        auto it = doc.find(key);
        if (it == doc.end()) return false;
        out = it->second.asString();
        return true;
    };
    int lenght = 0;
    std::string mapdata, overlapText;
    auto found = doc.find("lenght");
    if (found != doc.end()) lenght = found->second.asInt();
    bool hasMapdata = text("mapdata", mapdata);
    bool hasOverlaps = text("overlaps", overlapText);
    // A missing key is passed as a null pointer, so the reader can tell it from a key that is
    // present but empty or zero.
    PathData data =
        PathReader::fromKeyValues(found != doc.end() ? &lenght : nullptr, hasMapdata ? &mapdata : nullptr,
                                  hasOverlaps ? &overlapText : nullptr, file);
    applyPath(data, file);
}

void GameLine::createMapdataBinary(const std::string& file) {
    std::vector<unsigned char> bytes = velk::FileUtils::getInstance().getDataFromFile(file);
    PathData data = PathReader::fromBinary(bytes, file);
    if (!data.hasCurve) return;
    applyPath(data, file);
}

void GameLine::applyPath(const PathData& data, const std::string& file) {
    curve = CurveInfo::create();
    // A negative length becomes 0, which initWithFile then rejects as shorter than two steps.
    curve->setLenght(std::max(0, data.length));
    // Points are numbered from 1: points[0] is the place of step 1, and step 0 gets none.
    for (size_t k = 0; k < data.points.size(); ++k) curve->setInfo(data.points[k], static_cast<int>(k + 1));
    for (size_t k = 0; k < data.overlaps.size(); ++k) {
        const OverlapInfo& info = data.overlaps[k];
        OverlapRect* rect = OverlapRect::create(info.image);
        if (rect == nullptr) {
            velk::logError("%s: overlap %zu: image %s cannot be loaded; skipped", file.c_str(), k + 1,
                           info.image.c_str());
            continue;
        }
        rect->setPosition3D(velk::Vec3(info.position.x, info.position.y, info.depth));
        rect->setRotation(info.rotation);
        rect->setSteps(info.steps);
        // The depth comes from the place in the file, even when an earlier image was skipped: if
        // the second of three fails, the others keep 5 and 15. The spacing leaves room below each
        // sprite for the balls it covers, which applyDepth puts one level under it.
        addChild(rect, 5 * static_cast<int>(k + 1));
        overlaps.push_back(rect);
    }
    // The first covering overlap of every step, looked up once instead of per ball and frame.
    // The table stops at the last point the file gave: a "lenght" far beyond its points must not
    // size it (steps past the table take the plain search).
    int top = std::min(curve->getLenght(), static_cast<int>(std::min<size_t>(data.points.size(), 1u << 20)));
    // Two extra entries cover step 0 and one step past the top: with 100 points and a length of
    // 120, top is 100 and the table holds steps 0 to 101. The overlaps are then walked from last
    // to first, so where two share a step the earlier one is written last and wins.
    coverByStep.assign(static_cast<size_t>(top) + 2, -1);
    for (size_t k = overlaps.size(); k-- > 0;) {
        for (int s : overlaps[k]->getSteps()) {
            if (s >= 0 && s < static_cast<int>(coverByStep.size()))
                coverByStep[static_cast<size_t>(s)] = static_cast<int>(k);
        }
    }
}

// Gives the depth of the covering sprite rather than a yes or no: 10 for a step under the file's
// second overlap, 0 for an open step. Steps outside the table, negative ones included, are
// searched overlap by overlap in the same file order.
int GameLine::isInOverlap(int step) const {
    if (step >= 0 && step < static_cast<int>(coverByStep.size())) {
        int k = coverByStep[static_cast<size_t>(step)];
        return k < 0 ? 0 : overlaps[static_cast<size_t>(k)]->getLocalZOrder();
    }
    for (const OverlapRect* o : overlaps) {
        if (o->isStepInLap(step)) return o->getLocalZOrder();
    }
    return 0;
}

void GameLine::placeEndHole() {
    int length = curve->getLenght();
    if (length < 2) return;
    velk::Vec2 p = curve->getPos(length - 1);
    velk::Vec2 t = curve->getTangent(length - 1);
    float angle = 0.0f;
    // A tangent of almost no length has no direction to normalise, so the hole then stays
    // unrotated.
    if (t.length() > FLT_EPSILON) {
        velk::Vec2 n = t.getNormalized();
        velk::Vec2 d(0.0f, -1.0f);
        // The signed angle from the path's direction to straight down. A path ending downwards
        // gives 0; one ending to the right, n = (1, 0), gives atan2(-1, 0), which is -90 degrees
        // after the conversion below.
        angle = std::atan2(n.x * d.y - n.y * d.x, n.x * d.x + n.y * d.y);
        if (std::fabs(angle) < FLT_EPSILON) angle = 0.0f;
    }
    int back = swCsvMgr::CreateInstance()->GetCsvsection()->Getbackfileid(static_cast<int>(levelId));
    velk::Sprite* hole = velk::Sprite::createWithSpriteFrameName("entrance" + std::to_string(back) + ".png");
    if (hole == nullptr) return;
    addChild(hole, 1);
    hole->setPosition(p);
    hole->setRotation(angle * 57.29578f);
    endHole = hole;
}

// ---------------------------------------------------------------- life

void GameLine::start() {
    inserting = 0;
    paused = false;
    rolledIn = 0;
    createdCount = 0;
    lineScore = 0;
    doubleHitCount = 0;
    runLength = 0;
    runIndex = 0;
    rollRemainder = 0.0f;
    pushRemainder = 0.0f;
    endSpeed = 0.0f;
    rollSpeed = 1400.0f;
    // The drop from 1400 to the steady speed, shared over the balls of one roll-in: with 20 balls
    // and a speed of 100 it is 1300 / 20 = 65 per ball. A rollball of 0 must not reach the
    // division.
    rollDecrement = rollball > 0 ? (1400.0f - speed) / static_cast<float>(rollball) : 0.0f;

    // Leftovers are crushed from a detached list, so the walk never meets its own removals.
    std::list<Ball*> leftovers;
    leftovers.swap(balls);
    collisionBalls.clear();
    attractBalls.clear();
    for (Ball* ball : leftovers) ball->crush(true, true);

    startCursor = 0;
    winCursor = 0;
    state = LINE_STARTING;
    if (ChainReports* s = scene()) s->notifyStartRollIn();
    schedule(&GameLine::startEffect, 0.007f);
}

void GameLine::startEffect(float) {
    // One star per call, 30 steps apart. A curve of 900 steps takes 30 calls, and the next call
    // ends the trail and starts the first attack.
    if (startCursor < curve->getLenght()) {
        velk::Sprite* star = velk::Sprite::createWithSpriteFrameName("star.png");
        if (star != nullptr) {
            int z = isInOverlap(startCursor);
            // Stars follow the depth rule of the balls: just under a covering overlap, otherwise
            // at 500.
            addChild(star, z > 0 ? z - 1 : 500);
            star->setScale(0.5f);
            star->setPosition(curve->getPos(startCursor));
            star->setOpacity(0);
            star->runAction(velk::Sequence::create(velk::FadeIn::create(0.3f), velk::DelayTime::create(0.1f),
                                                   velk::FadeOut::create(0.15f), velk::RemoveSelf::create()));
        }
        startCursor += 30;
        return;
    }
    unschedule(&GameLine::startEffect);
    startAttack(true);
}

// Counts the wave, then picks its roll-in. The fast one ends by setting LINE_PUSHING and reporting
// it; the other, used for later waves, only resumes the push. That push is stopped first because
// it moves the same tail and adds balls too.
void GameLine::startAttack(bool fast) {
    ++attackCount;
    if (fast) {
        schedule(&GameLine::startRollInBall);
    } else {
        unschedule(&GameLine::pushInBall);
        schedule(&GameLine::rollInBall);
    }
}

bool GameLine::rollStep() {
    if (rolledIn >= rollball || createdCount >= countball) return false;
    rollSpeed = ChainRules::rollInSpeed(rolledIn, rollDecrement);
    // The roll-in assumes 0.02 s per frame, whatever the real frame time.
    rollRemainder += rollSpeed * 0.02f;
    int n = takeWholeSteps(rollRemainder);
    // The tail moves before addBall looks at it, since a new ball is refused until the tail has
    // reached step 60. At a rollSpeed of 1400 a frame is worth 28 steps, so a tail at step 0
    // stands at 28, 56 and 84, and the third frame lets the next ball in. Frames that add no ball
    // leave both counters alone.
    if (!balls.empty()) pushBallMove(balls.back(), n);
    if (addBall() != nullptr) {
        ++rolledIn;
        ++createdCount;
    }
    return true;
}

void GameLine::startRollInBall(float) {
    if (rollStep()) return;
    unschedule(&GameLine::startRollInBall);
    // A failing or finished line never goes back to pushing.
    if (isFinished()) return;
    state = LINE_PUSHING;
    schedule(&GameLine::pushInBall);
    if (ChainReports* s = scene()) s->notifyPushing();
}

void GameLine::rollInBall(float) {
    if (rollStep()) return;
    unschedule(&GameLine::rollInBall);
    if (!isFinished()) schedule(&GameLine::pushInBall);
}

void GameLine::pushInBall(float dt) {
    if (isAllBallCreate() && !balls.empty() && getFirstBallStep() <= ChainRules::kEnteringSteps) {
        // The last balls, knocked back behind the start, come back into sight at the roll-in's
        // pace: at the steady push the player would wait seconds with nothing to shoot at.
        pushBallMove(balls.back(), ChainRules::kHurrySteps);
        return;
    }
    // The push uses the real frame time. A product of 0.9 moves nothing in the first frame; the
    // second brings the remainder to 1.8, moves one step and carries 0.8.
    pushRemainder += dt * ChainRules::pushSpeed(speed, slowed, curve->getLenght() - getFirstBallStep());
    int n = takeWholeSteps(pushRemainder);
    if (!balls.empty()) pushBallMove(balls.back(), n);
    if (addBall() != nullptr) ++createdCount;
}

// Checks nothing and leaves createdCount alone. The caller must give a step below the current
// tail's, or the head-to-tail order of the list breaks. The ball becomes a child before setStep,
// which with true looks up its parent.
Ball* GameLine::appendBall(Ball* ball, int step) {
    addChild(ball, 500);
    balls.push_back(ball);
    ball->setStep(step, true);
    return ball;
}

// Returns null, with the chain unchanged, when the line is finished, the wave is used up, the tail
// is still below step 60 or no ball could be made. Counting the new ball is left to the caller,
// because the roll-in also has to count it in rolledIn.
Ball* GameLine::addBall() {
    if (isFinished()) return nullptr;
    if (createdCount >= countball) return nullptr;
    if (!balls.empty() && balls.back()->getStep() < 60) return nullptr;
    Ball* ball = getSpecialBall();
    if (ball == nullptr) return nullptr;
    addChild(ball, 500);
    balls.push_back(ball);
    giveNewBallEffect(ball);
    ball->setRotation(0.0f);
    ball->setStep(0, true);
    // Step 0 has no point: a new ball waits off-screen until it is pushed onto the path.
    ball->setPosition(-100.0f, -100.0f);
    if (ChainReports* s = scene()) s->addBallNum(1);
    return ball;
}

// Level mode waits for sliding shots as well as gap closures, endless mode for gap closures only;
// other modes do not wait.
bool GameLine::canCheck() const {
    if (mode == MODE_LEVEL) return inserting == 0 && attractBalls.empty();
    if (mode == MODE_ENDLESS) return attractBalls.empty();
    return true;
}

// Not a plain query: when the chain is empty and waves remain, it starts the next one. With 3
// attacks and attackCount at 1, it resets the counters, raises attackCount to 2 and returns false;
// true comes only once the third wave has been cleared. Resetting createdCount also keeps the next
// call from starting yet another wave.
bool GameLine::checkAttackComplete() {
    if (!isAllBallCreate()) return false;
    if (!balls.empty()) return false;
    if (attackCount < swCsvMgr::CreateInstance()->GetCsvsection()->Getattacks(static_cast<int>(levelId))) {
        createdCount = 0;
        rolledIn = 0;
        startAttack(false);
        return false;
    }
    return true;
}

void GameLine::fail() {
    attractBalls.clear();
    collisionBalls.clear();
    unschedule(&GameLine::startRollInBall);
    unschedule(&GameLine::pushInBall);
    // Everything that could push the chain or restart the push stops too, or the line would
    // come back to life while it rolls into the hole.
    unschedule(&GameLine::rollInBall);
    unschedule(&GameLine::hitRollback);
    unschedule(&GameLine::scheduleskillRollback);
    // The state must change before the roll begins: only in LINE_FAILING does pushBallMove take
    // balls out at the hole instead of reporting a failure.
    state = LINE_FAILING;
    endSpeed = speed;
    schedule(&GameLine::rollBallToEnd);
}

void GameLine::relife() {
    // The head is the ball to pull, because a pull takes along the touching balls behind it.
    if (!balls.empty()) addBallToRollback(balls.front(), 3);
}

// Pushes from the tail, so separated runs are gathered up as it reaches them. At a speed of 100 a
// frame gives 2 steps and the speed rises to 110, so the next gives 2.2. Speed grows only on
// frames that yield a whole step and is cut back to 1000, or 20 steps a frame. Balls leave inside
// pushBallMove, and the first call that finds none left ends the line.
void GameLine::rollBallToEnd(float) {
    if (balls.empty()) {
        state = LINE_OVER;
        unschedule(&GameLine::rollBallToEnd);
        if (ChainReports* s = scene()) s->notifyFail();
        return;
    }
    float increment;
    if (endSpeed > 1000.0f) {
        endSpeed = 1000.0f;
        increment = 20.0f;
    } else {
        increment = endSpeed * 0.02f;
    }
    rollRemainder += increment;
    int n = 0;
    if (rollRemainder >= 1.0f) {
        endSpeed += 10.0f;
        n = takeWholeSteps(rollRemainder);
    }
    pushBallMove(balls.back(), n);
}

void GameLine::_pause() {
    // Kept beside the node's own pause because the knock-back callbacks and checkRollInBall read
    // it before they restart the push or a refill. pauseroll sets the same flag without pausing
    // the node.
    paused = true;
    pause();
}

void GameLine::_resume() {
    paused = false;
    resume();
}

void GameLine::pauseroll() {
    // Every motion stops, refills and knock-backs too: their ends would restart the push, and a
    // refill that ends reports the line as pushing, which would take an endless stage-up back to
    // play with its banner still up.
    unschedule(&GameLine::startRollInBall);
    unschedule(&GameLine::rollInBall);
    unschedule(&GameLine::pushInBall);
    unschedule(&GameLine::hitRollback);
    unschedule(&GameLine::scheduleskillRollback);
    paused = true;
}

// ---------------------------------------------------------------- motion

std::vector<ChainBall> GameLine::snapshotOf(const std::vector<Ball*>& order) {
    std::vector<ChainBall> chain;
    chain.reserve(order.size());
    for (const Ball* b : order) chain.push_back({b->getStep(), b->getType()});
    return chain;
}

// Gives end() for a ball that is not in the chain, so compare before using the result.
std::list<Ball*>::iterator GameLine::getBallIterator(Ball* ball) {
    return std::find(balls.begin(), balls.end(), ball);
}

bool GameLine::isInChain(const Ball* ball) const {
    return std::find(balls.begin(), balls.end(), ball) != balls.end();
}

// Accepts a ball that is not in the list. Erasing records shifts both vectors, so a walk over
// attractBalls or collisionBalls must not hold iterators or references across this call.
void GameLine::removeFromChain(Ball* ball) {
    auto it = getBallIterator(ball);
    if (it != balls.end()) balls.erase(it);
    attractBalls.erase(std::remove_if(attractBalls.begin(), attractBalls.end(),
                                      [ball](const Attract_ball& r) { return r.ball.get() == ball; }),
                       attractBalls.end());
    collisionBalls.erase(std::remove_if(collisionBalls.begin(), collisionBalls.end(),
                                        [ball](const Collision_ball& r) {
                                            return r.shot.get() == ball || r.neighbour.get() == ball;
                                        }),
                         collisionBalls.end());
}

OverlapRect* GameLine::getCoverAt(int step) const {
    // Most lines have no overlaps: no table to touch for every ball moved.
    if (overlaps.empty()) return nullptr;
    if (step >= 0 && step < static_cast<int>(coverByStep.size())) {
        int k = coverByStep[static_cast<size_t>(step)];
        return k >= 0 ? overlaps[static_cast<size_t>(k)] : nullptr;
    }
    for (OverlapRect* o : overlaps) {
        if (o->isStepInLap(step)) return o;
    }
    return nullptr;
}

void GameLine::applyDepth(Ball* ball, bool effectAndScale) {
    int step = ball->getStep();
    int z = 500;
    OverlapRect* cover = getCoverAt(step);
    if (cover != nullptr) z = cover->getLocalZOrder() - 1;
    ball->setOverLay(cover);
    if (effectAndScale) {
        if (ball->getEffectType() != EFFECT_NONE) z = 501;
        ball->setScale(step < curve->getLenght() - 30 ? 1.0f : 0.9f);
    }
    ball->setLocalZOrder(z);
}

void GameLine::moveRun(Ball* ball, int n, bool towardsHead, std::vector<Ball*>& moved) {
    // One walk of the list gives the order, the steps and the ball: no search after it.
    velk::ScratchVector<Ball*> order(orderBuffer);
    velk::ScratchVector<int> steps(stepBuffer);
    size_t from = balls.size();
    for (Ball* b : balls) {
        if (b == ball) from = order->size();
        order->push_back(b);
        steps->push_back(b->getStep());
    }
    // The start value of from equals the final size of order, so equality means the ball was not
    // found and nothing moves. A knock-back whose ball has left the chain relies on this: its
    // record runs out without effect.
    if (from == order->size()) return;
    velk::ScratchVector<size_t> run(runBuffer);
    // The rules change the copied steps and list the indexes that moved; balls are placed only
    // afterwards. With steps 300, 140 and 80, pushing the tail by 10 gives 300, 150 and 90: the
    // head is too far away to be touched.
    if (towardsHead) ChainRules::pushRun(*steps, from, n, *run);
    else ChainRules::pullRun(*steps, from, n, *run);
    for (size_t i : *run) {
        Ball* b = (*order)[i];
        placeBall(b, (*steps)[i]);
        applyDepth(b, towardsHead);
        moved.push_back(b);
    }
}

void GameLine::pushBallMove(Ball* ball, int n) {
    if (n == 0 || balls.empty()) return;
    // The ball and the touching balls in front of it.
    velk::ScratchVector<Ball*> moved(movedBuffer);
    moveRun(ball, n, true, *moved);
    if (moved->empty()) return;
    // While a shot slides in, failure waits until the slide ends.
    if (inserting > 0) return;
    int length = curve->getLenght();
    // A head exactly on the last step is not yet a failure: with a length of 1000, step 1001
    // reports it.
    if (state != LINE_FAILING && !balls.empty() && balls.front()->getStep() > length) {
        if (ChainReports* s = scene()) s->notifyFailing(false, nullptr);
    }
    // The state is read again because the report above may have led to fail(). For the same reason
    // the loop checks that each ball is still in the chain. Here a ball goes as soon as its step
    // equals the length.
    if (state != LINE_FAILING) return;
    for (Ball* b : *moved) {
        if (b->getStep() < length || !isInChain(b)) continue;
        removeFromChain(b);
        b->runAction(velk::Sequence::create(velk::FadeOut::create(0.01f), velk::RemoveSelf::create()));
    }
}

void GameLine::pullBallMove(Ball* ball, int n) {
    if (n == 0 || balls.empty()) return;
    // The ball and the touching balls behind it.
    velk::ScratchVector<Ball*> moved(movedBuffer);
    moveRun(ball, n, false, *moved);
}

// Each ball has at most one record. A second hit restarts it rather than adding to what is left:
// struck again after 120 of 200 steps, the ball still goes back another 200.
void GameLine::addBallToRollback(Ball* ball, int kind) {
    const int distance = ChainRules::rollbackDistance(kind);
    if (kind == 3) {
        relifeUsed = true;
        velk::Node* layer = scene() != nullptr ? ChainReports::runningNode() : nullptr;
        if (layer != nullptr) {
            if (velk::Sprite* banner = velk::Sprite::createWithSpriteFrameName("failureprotection.png")) {
                velk::Size win = velk::Director::getInstance()->getWinSize();
                banner->setScale(0.4f);
                // The banner hangs on the running node, not on the line, so it is centred on the
                // window and does not move with the line.
                banner->setPosition(win.width / 2, win.height / 2);
                layer->addChild(banner);
                banner->runAction(velk::Sequence::create(
                    velk::Spawn::create(velk::ScaleTo::create(1.0f, 1.0f), velk::FadeIn::create(1.0f)),
                    velk::DelayTime::create(0.2f), velk::RemoveSelf::create()));
            }
        }
    }
    auto found = std::find_if(rollbacks.begin(), rollbacks.end(),
                              [ball](const Rollback_ball& r) { return r.ball.get() == ball; });
    if (found != rollbacks.end()) {
        found->done = 0;
        found->total = distance;
    } else {
        Rollback_ball record;
        record.ball = ball;
        record.total = distance;
        rollbacks.push_back(record);
    }
    if (!isScheduled(&GameLine::hitRollback)) schedule(&GameLine::hitRollback);
}

void GameLine::hitRollback(float) {
    unschedule(&GameLine::pushInBall);
    unschedule(&GameLine::startRollInBall);
    // pullBallMove reports nothing, so the records cannot change under this walk.
    for (auto it = rollbacks.begin(); it != rollbacks.end();) {
        Rollback_ball& r = *it;
        // Moves 8 steps a frame while more than 4 remain, then finishes in one smaller move. A
        // total of 60 takes seven frames to reach 56, and the eighth pulls the last 4 and drops
        // the record. Steps are negated because a pull goes towards the start.
        if (r.done < r.total - 4) {
            r.remainder += 8.0f;
            int d = takeWholeSteps(r.remainder);
            r.done += d;
            pullBallMove(r.ball.get(), -d);
            ++it;
        } else {
            if (r.done < r.total) pullBallMove(r.ball.get(), -(r.total - r.done));
            it = rollbacks.erase(it);
        }
    }
    // With the head at or behind the start, the whole chain is off the path, so the remaining
    // knock-backs are dropped.
    if (!balls.empty() && balls.front()->getStep() <= 0) rollbacks.clear();
    if (!rollbacks.empty()) return;
    if (relifeUsed) {
        if (ChainReports* s = scene()) s->setRelife(false);
    }
    unschedule(&GameLine::hitRollback);
    // The push is scheduled first because checkRollInBall may replace it with a refill; in the
    // reverse order both would run. While gaps are still closing, the refill decision waits.
    if (!paused && !isFinished()) schedule(&GameLine::pushInBall);
    if (attractBalls.empty()) checkRollInBall();
}

void GameLine::checkRollInBall() {
    if (createdCount >= countball || isFinished() || paused) return;
    // Signed arithmetic: the rollback skill can leave the head at step 0 or below.
    int head = getFirstBallStep();
    int count = static_cast<int>(balls.size());
    // A refill needs only one reason: a head near the start or few balls left. With rollball at
    // 20, that is a head at step 600 or below, or at most 10 balls.
    if (head > static_cast<long long>(rollball) * 30 && count > rollball / 2) return;
    // Counting a third as already rolled in makes the refill smaller than a full roll-in: with 20
    // it starts at 6 and adds at most 14.
    rolledIn = rollball / 3;
    unschedule(&GameLine::pushInBall);
    if (!isScheduled(&GameLine::startRollInBall)) {
        rollSpeed = 1400.0f;
        schedule(&GameLine::startRollInBall);
    }
}

void GameLine::startSkillRollback(int total) {
    if (balls.empty()) return;
    skillRollbackDone = 0;
    // A negative total counts as 0: the callback then moves nothing, ends on its first frame and
    // brings the push back.
    skillRollbackTotal = std::max(0, total);
    schedule(&GameLine::scheduleskillRollback);
    unschedule(&GameLine::rollInBall);
    unschedule(&GameLine::pushInBall);
    unschedule(&GameLine::hitRollback);
}

void GameLine::scheduleskillRollback(float) {
    // The last frame moves only what is left, so totals that are not a multiple of 8 end too.
    int d = std::min(8, skillRollbackTotal - skillRollbackDone);
    skillRollbackDone += d;
    if (d > 0) {
        // Every ball moves by the same amount, so gaps stay as they are and no touching rule is
        // applied. Steps may drop to 0 or below.
        for (Ball* b : balls) placeBall(b, b->getStep() - d);
    }
    if (skillRollbackDone < skillRollbackTotal) return;
    unschedule(&GameLine::scheduleskillRollback);
    if (!paused && !isFinished()) schedule(&GameLine::pushInBall);
    if (attractBalls.empty()) checkRollInBall();
}
