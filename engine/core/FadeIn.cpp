/*
 * Fixes FadeTo's end opacity at 255; the reverse fades to 0, not back to the opacity the fade
 * started from.
 */
#include "engine/core/FadeIn.h"

#include "engine/core/FadeOut.h"

namespace velk {

FadeIn* FadeIn::create(float duration) { return createWithInit<FadeIn>(duration); }

bool FadeIn::init(float duration) { return FadeTo::init(duration, 255); }

FadeIn* FadeIn::clone() const { return create(_duration); }

FadeTo* FadeIn::reverse() const { return FadeOut::create(_duration); }

}  // namespace velk
