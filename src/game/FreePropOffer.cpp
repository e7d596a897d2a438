/*
 * Keeps a single offer in the game context: offer overwrites it, offered compares its level, and
 * take reads it and then clears it.
 */
#include "game/FreePropOffer.h"

#include "context/GameContext.h"

FreePropOffer& FreePropOffer::current() {
    return GameContext::current().freePropOffer.get([] { return new FreePropOffer(); });
}

void FreePropOffer::offer(int level, int prop) {
    FreePropOffer& offer = current();
    // Prop 0 also resets the level, leaving no half-filled offer.
    offer._level = prop != 0 ? level : 0;
    offer._prop = prop;
}

void FreePropOffer::clear() { offer(0, 0); }

int FreePropOffer::offered(int level) {
    const FreePropOffer& offer = current();
    return offer._prop != 0 && offer._level == level ? offer._prop : 0;
}

int FreePropOffer::take(int level) {
    const int prop = offered(level);
    if (prop != 0) clear();
    return prop;
}
