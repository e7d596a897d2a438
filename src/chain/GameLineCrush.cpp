// Matching and crushing: the group around a ball (wildcards included), the crush with its ice,
// gifts, points and combos, the gap closures that follow, and the chain-reaction banners.

#include "chain/Ball.h"
#include "chain/ChainReports.h"
#include "chain/ChainRules.h"
#include "chain/GameLine.h"
#include "chain/ScorePopup.h"
#include "platform/AudioUtil.h"
#include "progress/AchvData.h"

#include "engine/assets/Armature.h"
#include "engine/assets/ArmatureDataManager.h"
#include "engine/core/CallFunc.h"
#include "engine/core/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/core/EaseBackOut.h"
#include "engine/core/FadeIn.h"
#include "engine/core/FadeOut.h"
#include "engine/core/MoveBy.h"
#include "engine/core/RemoveSelf.h"
#include "engine/core/ScaleTo.h"
#include "engine/core/Scene.h"
#include "engine/core/ScratchVector.h"
#include "engine/core/Sequence.h"
#include "engine/core/Spawn.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cstdio>

namespace {

// Contact is judged by steps along the curve, not by screen distance, so balls on neighbouring
// bends do not count as touching.
bool touching(const Ball* a, const Ball* b) { return ChainRules::touchForMatch(a->getStep(), b->getStep()); }

void playEffect(const char* file) {
    if (AudioUtil* audio = AudioUtil::getInstance()) audio->playSoundEffect(file, false, 1.0f, 0.0f, 1.0f);
}

}  // namespace

// A null ball matches nothing, so callers need no check of their own.
bool GameLine::canCrush(const Ball* a, const Ball* b) const {
    return a != nullptr && b != nullptr && ChainRules::canCrush(a->getType(), b->getType());
}

// With doCrush false this only answers whether ball belongs to a group and changes nothing;
// attract relies on that to plan the recoil first. With doCrush true the group is crushed as well.
// A ball outside the chain gives false.
bool GameLine::crush(Ball* ball, bool doCrush, bool doubleHit) {
    // The rule only reads a snapshot of the chain; nothing calls out before the group is known.
    const std::vector<Ball*> order(balls.begin(), balls.end());
    auto at = std::find(order.begin(), order.end(), ball);
    bool found = false;
    if (ball != nullptr && at != order.end()) {
        // The match holds indexes into order, not pointers. They stay valid because order is a
        // copy, even once crushGroup takes balls out of the live list.
        const ChainRules::Match match =
            ChainRules::findMatch(snapshotOf(order), static_cast<size_t>(at - order.begin()));
        found = match.found();
        if (found && doCrush) {
            // A negative index means there is no ball on that side, and becomes a null pointer for
            // crushGroup.
            auto ballAt = [&order](int i) { return i >= 0 ? order[static_cast<size_t>(i)] : nullptr; };
            std::vector<Ball*> group;
            for (size_t i : match.group) group.push_back(order[i]);
            crushGroup(group, ballAt(match.ahead), ballAt(match.behind), doubleHit);
        }
    }

    // The insertion counts as complete only when no gap is left to close. If crushGroup has just
    // queued a closure, this step waits for the crush call that attract makes when the pieces
    // meet.
    if (doCrush && attractBalls.empty()) {
        if (ChainReports* game = scene()) game->notifyInsertComplete();
        checkRollInBall();
    }
    return found;
}

// Crushes a group already found by crush. The gap record comes first, then each ball is handled,
// and the score and popup come last because they need the number and positions of the balls that
// really went.
void GameLine::crushGroup(const std::vector<Ball*>& members, Ball* ahead, Ball* behind, bool doubleHit) {
    // Handles keep every member alive through the call-outs below.
    std::vector<velk::RefPtr<Ball>> group(members.begin(), members.end());
    ChainReports* game = scene();

    // The two balls flanking the group are compared, so equal types will meet once it is gone. The
    // record names the front one, since attract pulls a ball back towards the one after it.
    // Queuing it now also makes crush hold back its completion notice.
    if (ahead && behind && ahead != behind && std::abs(ahead->getStep() - behind->getStep()) > 61 &&
        ahead->getType() == behind->getType())
        addBallToAttract(Attract_ball{ahead, 0.0f, true, 0});
    // A double hit has its own sound, played by addDoubleHitEffect.
    if (!doubleHit) playEffect("sound/crush1.mp3");

    int crushed = static_cast<int>(group.size());
    velk::Vec2 sum;
    velk::Vec2 allSum;
    for (const velk::RefPtr<Ball>& g : group) {
        allSum += g->getPosition();
        if (g->getEffectType() == EFFECT_ICE) {
            // Ice takes the hit: the ball stays, only its ice breaks.
            g->setEffectType(EFFECT_NONE);
            // Only balls that really leave earn points. A group of four with one iced ball is
            // scored as three, yet is reported as four to countCrushedGroup.
            --crushed;
            // Registered here too: a level started directly has no loading screen behind it.
            velk::ArmatureDataManager::getInstance().addArmatureFileInfo("animation/Icecubes.csb");
            if (velk::Armature* ice = velk::Armature::create("Icecubes")) {
                ice->getAnimation()->play("Animation1", -1, 0);
                ice->setScale(0.8f);
                g->addChild(ice, 1);
            }
            continue;
        }
        if (g->getEffectType() == EFFECT_GIFT && game) {
            game->addGiftNum(1);
            giftNum = game->getGiftNum();
            game->showPackage(giftNum);
        }
        sum += g->getPosition();
        if (game) game->notifyAddCrushBall(g);
        g->crush(false, true);
        // The step of the last ball crushed is kept as the place where winEffect starts paying out
        // along the curve.
        winCursor = g->getStep();
        removeFromChain(g);
    }
    if (game) game->countCrushedGroup(static_cast<int>(group.size()));
    else AchvData::CreateInstance()->addCrushBall(static_cast<int>(group.size()));

    // comboCount is read before it is raised, so the first crush of a streak is scored with 0 and
    // the third with 2. After that third crush the count is 3 and the combo display appears.
    const int points = ChainRules::crushPoints(crushed, comboCount);
    lineScore += points;
    if (game) game->addScore(points);

    // An all-ice group crushed nothing; its popup and banner sit at the group's centre.
    velk::Vec2 m =
        crushed > 0 ? sum / static_cast<float>(crushed) : allSum / static_cast<float>(group.size());
    if (doubleHit) addDoubleHit(m + velk::Vec2(50.0f, 35.0f));
    if (game) game->changeEmitterBallType();
    ++comboCount;
    if (comboCount > 2 && game) game->showComboTimes(comboCount);
    ScorePopup::show(points, m, this, 1.2f, 1.1f, 1.0f);
}

// Runs each frame while closures are pending. For each record it moves the front piece back until
// it meets the ball behind, then tries to crush the joined group. Records are found by id each
// time, because the calls made here can change attractBalls and invalidate pointers into it.
void GameLine::attract(float) {
    using It = std::list<Ball*>::iterator;
    auto find = [this](unsigned id) -> Attract_ball* {
        for (Attract_ball& r : attractBalls)
            if (r.id == id) return &r;
        return nullptr;
    };
    auto finish = [this](unsigned id) {
        std::erase_if(attractBalls, [id](const Attract_ball& r) { return r.id == id; });
    };

    // Records added during this frame start moving next frame; records that a crush or a
    // failure removed meanwhile are skipped.
    velk::ScratchVector<unsigned> ids(idBuffer);
    for (const Attract_ball& r : attractBalls) ids->push_back(r.id);

    for (unsigned id : *ids) {
        Attract_ball* r = find(id);
        if (!r) continue;
        velk::RefPtr<Ball> a = r->ball;
        It aIt = getBallIterator(a);
        // The front ball has left the chain or has nothing behind it, so there is no gap left to
        // close.
        if (aIt == balls.end() || std::next(aIt) == balls.end()) {
            finish(id);
            continue;
        }
        Ball* b = *std::next(aIt);
        // The pair is compared again every frame, as a shot inserted into the gap or a crush may
        // have put another colour behind the front piece.
        if (b->getType() != a->getType()) {
            finish(id);
            continue;
        }
        const int gap = std::abs(a->getStep() - b->getStep());
        if (gap > ChainRules::kSpacing) {
            pushBallMove(a, -ChainRules::closeGapStep(gap, r->remainder));
        } else {
            // finish erases the record r points to, so the flag is copied first. The record must
            // be gone before crush runs, or its empty-list test would still see this closure as
            // pending.
            bool doubleHit = r->doubleHit;
            finish(id);
            // This is a trial run. The recoil point has to be found while the group is still
            // linked, and the real crush follows below.
            if (crush(a, false, false)) {
                // The balls behind the group that do not join it recoil one ball. The walks
                // only read the chain (addBallToRollback writes its own records).
                It c = std::next(getBallIterator(a));
                for (It n = std::next(c); n != balls.end(); c = n++) {
                    // Each ball must match both its neighbour and a. With a red, then a wildcard,
                    // then a blue, the blue matches the wildcard but not a, so the recoil starts
                    // at the blue.
                    if (!touching(*c, *n) || !canCrush(*c, *n) || !canCrush(*n, a)) {
                        addBallToRollback(*n, 2);
                        break;
                    }
                }
                crush(a, true, doubleHit);
            } else {
                // No group: the joined piece recoils two balls from its front.
                It c = std::next(getBallIterator(a));
                while (c != balls.begin() && touching(*c, *std::prev(c))) --c;
                addBallToRollback(*c, 1);
            }
        }
    }
    if (attractBalls.empty()) unschedule(&GameLine::attract);
}

// doubleHitCount is raised before scoring, so the first chain reaction after a shot scores as 1.
// insertBall sets it back to 0 for every new shot.
void GameLine::addDoubleHit(const velk::Vec2& p) {
    ++doubleHitCount;
    const int points = ChainRules::doubleHitPoints(doubleHitCount);
    lineScore += points;
    if (ChainReports* game = scene()) game->addScore(points);
    // The banner hangs on the running scene, not on this line, so it needs world coordinates.
    addDoubleHitEffect(doubleHitCount, convertToWorldSpace(p));
}

void GameLine::addDoubleHitEffect(int n, const velk::Vec2& w) {
    char sound[32];
    // The first hit plays crush2, the fifth and later ones crush6; crush1 belongs to the plain
    // crush.
    std::snprintf(sound, sizeof sound, "sound/crush%d.mp3", n >= 1 && n <= 5 ? n + 1 : 6);
    playEffect(sound);

    const char* picture = n <= 1   ? "good.png"
                          : n == 2 ? "great.png"
                          : n == 3 ? "perfect.png"
                                   : "wonderful.png";
    velk::Sprite* banner = velk::Sprite::create(picture);
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    // The sound has already played, so a missing picture or scene costs only the banner.
    if (!banner || !running) return;
    velk::Size window = velk::Director::getInstance()->getWinSize();
    velk::Size size = banner->getContentSize();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. A banner 500 wide in a window of 400 gets 250 for both bounds.
    float x =
        std::clamp(w.x, size.width / 2.0f, std::max(size.width / 2.0f, window.width - size.width / 2.0f));
    float y = w.y + 10.0f;
    if (y > window.height) y = window.height - size.height / 2.0f;
    banner->setPosition(x, y);
    banner->setOpacity(0);
    banner->setScale(0.06f);
    running->addChild(banner, 99);
    // The banner pops in over 0.2 s, rises and fades for 1 s, then removes itself, so nothing has
    // to keep track of it.
    banner->runAction(velk::Sequence::create(
        velk::Spawn::create(velk::EaseBackOut::create(velk::ScaleTo::create(0.2f, 1.0f)),
                            velk::FadeIn::create(0.2f), nullptr),
        velk::Spawn::create(velk::MoveBy::create(1.0f, velk::Vec2(0.0f, 100.0f)), velk::FadeOut::create(1.0f),
                            nullptr),
        velk::DelayTime::create(0.0f), velk::RemoveSelf::create(), nullptr));
}
