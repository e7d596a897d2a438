/*
 * Turns the target's visibility on in execute(); with no state to copy, clone() just creates
 * another, and reverse() answers a Hide.
 */
#include "engine/core/Show.h"

#include "engine/core/Hide.h"
#include "engine/core/Node.h"

namespace velk {

Show* Show::create() { return createWithInit<Show>(); }

Show* Show::clone() const { return create(); }

ActionInstant* Show::reverse() const { return Hide::create(); }

void Show::execute() { _target->setVisible(true); }

}  // namespace velk
