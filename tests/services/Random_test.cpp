#include "engine/services/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

using velk::Random;

namespace {

std::vector<int> draws(int count, int min, int max) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(Random::uniform(min, max));
    return out;
}

}  // namespace

TEST(Random, TheSameSeedGivesTheSameDrawsOnEveryPlatform) {
    Random::seed(2024);
    const std::vector<int> first = draws(200, 1, 7);
    Random::seed(2024);
    EXPECT_EQ(draws(200, 1, 7), first);
    Random::seed(2025);
    EXPECT_NE(draws(200, 1, 7), first);

    // Worked by hand from the twister's published first outputs for seed 1 (1791095845,
    // 4282876139, ...), each divided by floor(2^32 / 100): no standard library distribution is
    // involved, so these must not change with the platform.
    Random::seed(1);
    EXPECT_EQ(draws(8, 0, 99), (std::vector<int>{41, 99, 72, 93, 0, 12, 30, 99}));
}

TEST(Random, DrawsCoverTheInclusiveBoundsAndNothingElse) {
    Random::seed(7);
    struct Case {
        int min, max;
    };
    for (const Case c : {Case{1, 7}, Case{0, 0}, Case{-3, 3}, Case{5, 6}}) {
        std::map<int, int> seen;
        for (int i = 0; i < 5000; ++i) ++seen[Random::uniform(c.min, c.max)];
        EXPECT_EQ(seen.begin()->first, c.min);
        EXPECT_EQ(seen.rbegin()->first, c.max);
        EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min + 1);
        for (const auto& [value, count] : seen) {
            EXPECT_GT(count, 5000 / (c.max - c.min + 1) / 2) << value;  // roughly even
        }
    }
    for (int i = 0; i < 1000; ++i) {
        const int wide = Random::uniform(INT_MIN, INT_MAX);
        (void)wide;  // the full range must not overflow (the sanitizer run checks)
        const float f = Random::uniformFloat(2.0f, 3.0f);
        EXPECT_GE(f, 2.0f);
        EXPECT_LT(f, 3.0f);
    }
    // An empty range answers its lower bound and leaves the sequence where it was.
    Random::seed(9);
    const int expected = Random::uniform(1, 100);
    Random::seed(9);
    EXPECT_EQ(Random::uniform(4, 1), 4);
    EXPECT_EQ(Random::uniform(1, 100), expected);
}

TEST(Random, RandIsItsOwnGeneratorWithTheClassicSequence) {
    Random::srand(1);
    // The textbook linear congruential generator: the same numbers everywhere.
    const std::vector<int> classic{16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419};
    std::vector<int> got;
    for (size_t i = 0; i < classic.size(); ++i) got.push_back(Random::rand());
    EXPECT_EQ(got, classic);

    // Engine draws in between do not disturb it, and srand does not disturb the engine.
    Random::srand(77);
    Random::seed(3);
    const int a1 = Random::rand();
    const int e1 = Random::uniform(0, 1000);
    Random::srand(77);
    Random::seed(3);
    for (int i = 0; i < 10; ++i) Random::uniform(0, 1000);
    EXPECT_EQ(Random::rand(), a1);
    Random::seed(3);
    Random::srand(5);
    EXPECT_EQ(Random::uniform(0, 1000), e1);

    for (int i = 0; i < 10000; ++i) {
        const int r = Random::rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, Random::kRandMax);
    }
    Random::reset();
    EXPECT_EQ(Random::rand(), 16838);
}
