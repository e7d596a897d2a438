/*
 * Stores the function given to create and passes it _target on execute; reverse gives a plain
 * copy.
 */
#include "engine/core/CallFuncN.h"

namespace velk {

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function) {
    return createWithInit<CallFuncN>(function);
}

bool CallFuncN::init(const std::function<void(Node*)>& function) {
    _function = function;
    return true;
}

CallFuncN* CallFuncN::clone() const { return create(_function); }

CallFuncN* CallFuncN::reverse() const { return clone(); }

void CallFuncN::execute() {
    if (!_function) return;
    // The local copy stays valid if the call releases this action.
    std::function<void(Node*)> function = _function;
    function(_target);
}

}  // namespace velk
