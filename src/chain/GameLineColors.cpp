// The colour runs and special effects of a line's new balls.

#include "chain/GameLine.h"
#include "config/swCsvMgr.h"

#include "engine/services/Log.h"
#include "engine/services/Random.h"

#include <algorithm>

// Chooses the colour and the special effect of balls newly made for a line. initRand prepares the
// colour count and run-length weights from the level's row, and must run before getSpecialBall,
// which then hands out balls in runs of one colour and remembers the run between calls.
// giveNewBallEffect separately spends a limited quota of effects on balls it is given.
const csvsection_s* GameLine::getColourRow(unsigned levelId) {
    const swCsvsection* table = swCsvMgr::CreateInstance()->GetCsvsection();
    if (const csvsection_s* row = table->GetByID(static_cast<int>(levelId))) return row;
    const csvsection_s* best = nullptr;
    for (int id : table->GetIDs()) {
        // The last id not above levelId wins, so the nearest lower level is found only if GetIDs
        // lists ids in ascending order.
        if (id <= static_cast<int>(levelId)) best = table->GetByID(id);
    }
    return best;
}

int GameLine::drawColour(int typenum, int avoid) {
    // Type 8 is the wildcard, never a colour of its own.
    int n = std::min(typenum, 7);
    if (n <= 1) return BALL_CYAN;
    int t = 0;
    do {
        t = velk::Random::uniform(1, n);
    } while (t == avoid);
    return t;
}

void GameLine::initRand() {
    effectChance = rand_range(100, 5);
    const csvsection_s* row = getColourRow(levelId);
    if (row == nullptr) {
        velk::logError("csv/section.csv: no row for level %u or below; chains use one colour in runs of one",
                       levelId);
        typeCount = 1;
        return;
    }
    if (row->id != static_cast<int>(levelId)) {
        velk::logWarning("csv/section.csv: no row for level %u; colours come from level %d", levelId,
                         row->id);
    }
    typeCount = std::clamp(row->typenum, 1, 7);
    if (row->typenum < 2 || row->typenum > 7) {
        velk::logWarning("csv/section.csv: level %d has typenum %d; %d colour(s) used", row->id, row->typenum,
                         typeCount);
    }
    std::vector<uint32_t> weights;
    for (int w : {row->pro1, row->pro2, row->pro3, row->pro4, row->pro5, row->pro6, row->pro7, row->pro8,
                  row->pro9, row->pro10}) {
        // A negative weight cast to unsigned would become huge, so it counts as 0.
        weights.push_back(static_cast<uint32_t>(std::max(0, w)));
    }
    runWeights.setWeights(weights);
}

Ball* GameLine::getSpecialBall() {
    if (runLength != 0 && runIndex < runLength) {
        ++runIndex;
        return Ball::create(static_cast<Ball_Type>(runType));
    }
    runType = drawColour(typeCount, runType);
    // All weights 0 (or none) would redraw forever: such a level gets runs of one ball.
    int length = runWeights.get_rand_index();
    runLength = length > 0 ? length : 1;
    // The ball returned here is the run's first: with runLength 3, two more calls repeat runType
    // and the fourth draws again.
    runIndex = 1;
    return Ball::create(static_cast<Ball_Type>(runType));
}

void GameLine::giveNewBallEffect(Ball* ball) {
    if (specialQuota.size() < 4) return;
    if (!effectChance.get_rand()) {
        effectChance.addpro(5);
        return;
    }
    effectChance.setpro(0);
    int sum = 0;
    for (size_t k = 0; k < 4; ++k) sum += specialQuota[k];
    if (sum <= 0) return;
    size_t k = 0;
    do {
        // A sum above 0 guarantees a positive entry, so the loop can end. With quotas 0, 2, 0, 1
        // only k = 1 or 3 is accepted, giving effect 2 or 4.
        k = static_cast<size_t>(velk::Random::rand() % 4);
    } while (specialQuota[k] <= 0);
    ball->setEffectType(static_cast<Ball_Effect>(k + 1));
    --specialQuota[k];
}

std::vector<int> GameLine::getTypes() const {
    std::vector<int> types;
    for (const Ball* ball : balls) {
        int t = ball->getType();
        if (t != BALL_WILD && std::find(types.begin(), types.end(), t) == types.end()) types.push_back(t);
    }
    return types;
}
