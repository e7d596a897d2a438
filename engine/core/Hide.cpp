/*
 * Clears the target's visible flag; the reverse is a new Show, which shows the target whatever its
 * earlier state.
 */
#include "engine/core/Hide.h"

#include "engine/core/Node.h"
#include "engine/core/Show.h"

namespace velk {

Hide* Hide::create() { return createWithInit<Hide>(); }

Hide* Hide::clone() const { return create(); }

ActionInstant* Hide::reverse() const { return Show::create(); }

void Hide::execute() { _target->setVisible(false); }

}  // namespace velk
