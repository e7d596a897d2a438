/*
 * Fixes FadeTo's end opacity at 0; the reverse ends at 255 even if the target began half
 * transparent.
 */
#include "engine/core/FadeOut.h"

#include "engine/core/FadeIn.h"

namespace velk {

FadeOut* FadeOut::create(float duration) { return createWithInit<FadeOut>(duration); }

bool FadeOut::init(float duration) { return FadeTo::init(duration, 0); }

FadeOut* FadeOut::clone() const { return create(_duration); }

FadeTo* FadeOut::reverse() const { return FadeIn::create(_duration); }

}  // namespace velk
