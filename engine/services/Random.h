#pragma once

// The game's two random sources, both process-wide and seedable so that a test or a bot run with
// the same seeds plays the same game:
// - the shared engine generator: uniform integer draws with inclusive bounds;
// - the C-style rand()/srand() pair, a generator of its own that the engine draws never disturb.
// Both give the same sequence on every platform: the engine is a 32-bit Mersenne Twister with our
// own range reduction (the standard distributions differ between libraries), and rand() is the
// classic linear congruential generator with results 0 .. 32767.

#include <cstdint>
#include <random>

namespace velk {

class Random {
public:
    // Engine generator. A draw with max <= min answers min and consumes nothing.
    static int uniform(int min, int max);
    static float uniformFloat(float min, float max);  // in [min, max)
    static void seed(uint32_t value);

    // C-style generator.
    static constexpr int kRandMax = 32767;
    static int rand();
    static void srand(unsigned value);

    // Both generators back to their start-up seeds (engine 5489, rand 1).
    static void reset();

    static std::mt19937& engine();
};

}  // namespace velk
