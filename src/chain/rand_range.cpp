/*
 * Draws once from the shared generator: range 9 and pro 3 succeed on 0 to 3, 4 draws in 10.
 */
#include "chain/rand_range.h"

#include "engine/services/Random.h"

#include <algorithm>
#include <limits>

bool rand_range::get_rand() const {
    // The generator takes ints, so a larger range is cut to INT_MAX before the cast.
    int top = static_cast<int>(std::min<uint32_t>(range, std::numeric_limits<int>::max()));
    uint32_t r = static_cast<uint32_t>(velk::Random::uniform(0, top));
    return pro >= r;
}
