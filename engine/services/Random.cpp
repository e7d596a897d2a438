#include "engine/services/Random.h"

namespace velk {
namespace {

uint32_t& randState() {
    static uint32_t state = 1;
    return state;
}

}  // namespace

std::mt19937& Random::engine() {
    static std::mt19937 generator;
    return generator;
}

int Random::uniform(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
    // Reject the top remainder so every value in the span is equally likely.
    const uint64_t bucket = (uint64_t{1} << 32) / span;
    const uint64_t limit = bucket * span;
    uint64_t draw;
    do {
        draw = engine()();
    } while (draw >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(draw / bucket));
}

float Random::uniformFloat(float min, float max) {
    if (!(max > min)) return min;
    // 24 random bits: every value is exact in a float and below 1.
    const float unit = static_cast<float>(engine()() >> 8) * (1.0f / 16777216.0f);
    const float value = min + (max - min) * unit;
    return value < max ? value : min;
}

void Random::seed(uint32_t value) { engine().seed(value); }

int Random::rand() {
    uint32_t& state = randState();
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state / 65536u) % 32768u);
}

void Random::srand(unsigned value) { randState() = static_cast<uint32_t>(value); }

void Random::reset() {
    engine().seed(std::mt19937::default_seed);
    randState() = 1;
}

}  // namespace velk
