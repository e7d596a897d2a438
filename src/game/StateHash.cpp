/*
 * Reduces the game in play and the saved values to one number by feeding them to a Fingerprint one
 * after another. of() adds whether there is a game, then the game's state, then the store;
 * textOf() only puts the result into text. The order and the set of values fed in define the hash:
 * adding, dropping or moving one changes the results, and hashes recorded earlier no longer match.
 */
#include "game/StateHash.h"

#include "chain/Ball.h"
#include "chain/GameLine.h"
#include "chain/Shoot_ball.h"
#include "game/Fingerprint.h"
#include "game/GameScene.h"
#include "shooter/Emitter.h"

#include "engine/services/UserDefault.h"

namespace {

// An empty place adds a marker of its own instead of nothing, so a ball that moves from one
// shooter slot to another changes the hash.
void addBall(Fingerprint& hash, const Ball* ball) {
    if (ball == nullptr) {
        hash.add(int64_t{-1});
        return;
    }
    hash.add(int64_t{ball->getType()});
    hash.add(int64_t{ball->getEffectType()});
    hash.add(int64_t{ball->getSkill()});
    hash.add(int64_t{ball->getStep()});
}

void addGame(Fingerprint& hash, const GameScene& game) {
    // The braces let the compiler refuse a conversion that could lose bits; sizes are unsigned and
    // therefore need the explicit cast further down.
    hash.add(int64_t{game.getMode()});
    hash.add(int64_t{game.getLevelId()});
    hash.add(int64_t{game.getState()});
    hash.add(int64_t{game.getScore()});
    hash.add(int64_t{game.getFinalScore()});
    hash.add(int64_t{game.getRunScore()});
    hash.add(int64_t{game.getShotCount()});
    hash.add(int64_t{game.getCrushCount()});
    hash.add(int64_t{game.getGiftNum()});
    hash.add(game.getPlayTime());
    for (const velk::RefPtr<GameLine>& line : game.getLines()) {
        hash.add(int64_t{line->getState()});
        hash.add(int64_t{line->getCreatedCount()});
        hash.add(int64_t{line->getAttackCount()});
        // The length goes in before the balls, so it stays clear where one line ends and the next
        // begins: lines of 3 and 2 balls differ from lines of 2 and 3 with the same balls in a
        // row.
        hash.add(static_cast<int64_t>(line->getBalls().size()));
        for (const Ball* ball : line->getBalls()) addBall(hash, ball);
    }
    for (const velk::RefPtr<Emitter>& emitter : game.getEmitters()) {
        addBall(hash, emitter->getB1());
        addBall(hash, emitter->getB2());
        addBall(hash, emitter->getB3());
    }
    hash.add(static_cast<int64_t>(game.getFlyingBallCount()));
    for (size_t i = 0; i < game.getFlyingBallCount(); ++i) {
        const Shoot_ball& flying = game.getFlyingBall(i);
        addBall(hash, flying.ball.get());
        // A flying ball also adds its coordinates, where a chain ball is placed by its step. An
        // entry may hold no ball; addBall() has then added the marker, and there is no position to
        // read.
        if (flying.ball) {
            hash.add(flying.ball->getPositionX());
            hash.add(flying.ball->getPositionY());
        }
    }
}

}  // namespace

uint64_t StateHash::of(const GameScene* game) {
    Fingerprint hash;
    // A leading 1 or 0 records whether a game follows.
    hash.add(int64_t{game != nullptr});
    if (game != nullptr) addGame(hash, *game);
    for (const velk::UserDefault::SavedValue& value : velk::UserDefault::getInstance().getAllValues()) {
        hash.add(value.key);
        // The kind goes in before the value, so a saved text and a saved number under the same key
        // are told apart.
        hash.add(static_cast<int64_t>(value.kind));
        if (value.kind == velk::UserDefault::Kind::TEXT) {
            hash.add(value.text);
        } else {
            hash.add(int64_t{value.number});
        }
    }
    return hash.value();
}

std::string StateHash::textOf(const GameScene* game) { return Fingerprint::toText(of(game)); }
