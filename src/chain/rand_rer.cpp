/*
 * Picks an index by drawing a number up to the sum of the weights and walking the running total
 * until it covers the draw.
 */
#include "chain/rand_rer.h"

#include "engine/services/Random.h"

#include <limits>

int rand_rer::get_rand_index() const {
    uint64_t sum = 0;
    for (uint32_t w : weights) sum += w;
    if (sum == 0) return -1;
    // The shared generator draws ints; weights from the tables are far below that range.
    int top = sum > static_cast<uint64_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                           : static_cast<int>(sum);
    // Starting at 1 keeps a weight of 0 from being picked. Weights 2, 0, 3 sum to 5: draws 1 and 2
    // give index 1, draws 3 to 5 give index 3.
    uint64_t r = static_cast<uint64_t>(velk::Random::uniform(1, top));
    uint64_t total = 0;
    for (size_t k = 0; k < weights.size(); ++k) {
        total += weights[k];
        if (r <= total) return static_cast<int>(k + 1);
    }
    return static_cast<int>(weights.size());
}
