#include "game/FreePropOffer.h"

namespace {

struct Offer {
    int level = 0;
    int prop = 0;
};

Offer& current() {
    static Offer offer;
    return offer;
}

}  // namespace

void FreePropOffer::offer(int level, int prop) { current() = prop != 0 ? Offer{level, prop} : Offer{}; }

void FreePropOffer::clear() { current() = Offer{}; }

int FreePropOffer::offered(int level) {
    return current().prop != 0 && current().level == level ? current().prop : 0;
}

int FreePropOffer::take(int level) {
    const int prop = offered(level);
    if (prop != 0) clear();
    return prop;
}
