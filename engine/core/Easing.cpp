/*
 * Computes easing curves as stateless functions that map progress 0 to 0 and 1 to 1, apart from
 * float rounding.
 */
#include "engine/core/Easing.h"

#include "engine/core/Types.h"

#include <cmath>

namespace velk::easing {

namespace {

// Sets the overshoot to about a tenth: backIn is lowest near t = 0.42, at about -0.1.
constexpr float kBackOvershoot = 1.70158f;

}  // namespace

float sineIn(float t) { return 1.0f - std::cos(t * kPi / 2.0f); }

float sineOut(float t) { return std::sin(t * kPi / 2.0f); }

float backIn(float t) { return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot); }

float backOut(float t) {
    float u = t - 1.0f;
    return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
}

float bounceOut(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    // The arcs meet at 1: at t = 1 / 2.75 the first gives 1, and this one gives 0.25 + 0.75 = 1.
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float easeOut(float t, float rate) {
    // A rate of zero or less falls back to linear, which also avoids dividing by zero.
    if (rate <= 0.0f) return t;
    return std::pow(t, 1.0f / rate);
}

float easeIn(float t, float rate) {
    if (rate <= 0.0f) return t;
    return std::pow(t, rate);
}

}  // namespace velk::easing
