#pragma once

// Easing curves over t in 0..1 (free functions; the Ease* actions apply them).

namespace velk::easing {

float sineIn(float t);
float sineOut(float t);
// Overshoots below 0 before rising.
float backIn(float t);
// Overshoots above 1, then settles.
float backOut(float t);
float bounceOut(float t);
// t^(1 / rate).
float easeOut(float t, float rate);
// t^rate.
float easeIn(float t, float rate);

}  // namespace velk::easing
