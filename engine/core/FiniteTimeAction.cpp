/*
 * The fallback for actions without a reverse: it logs an error and returns null.
 */
#include "engine/core/FiniteTimeAction.h"

#include "engine/services/Log.h"

namespace velk {

FiniteTimeAction* FiniteTimeAction::reverse() const {
    logError("FiniteTimeAction::reverse: this action has no reverse");
    return nullptr;
}

}  // namespace velk
