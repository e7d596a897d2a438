/*
 * Detaches the target from its parent in a single step, passing on the stored clean-up flag; the
 * reverse is a plain clone and brings nothing back.
 */
#include "engine/core/RemoveSelf.h"

#include "engine/core/Node.h"

namespace velk {

RemoveSelf* RemoveSelf::create(bool cleanup) { return createWithInit<RemoveSelf>(cleanup); }

bool RemoveSelf::init(bool cleanup) {
    _cleanup = cleanup;
    return true;
}

RemoveSelf* RemoveSelf::clone() const { return create(_cleanup); }

RemoveSelf* RemoveSelf::reverse() const { return clone(); }

void RemoveSelf::execute() { _target->removeFromParentAndCleanup(_cleanup); }

}  // namespace velk
