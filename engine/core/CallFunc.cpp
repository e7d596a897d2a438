#include "engine/core/CallFunc.h"

namespace velk {

CallFunc* CallFunc::create(const std::function<void()>& function) {
    return createWithInit<CallFunc>(function);
}

bool CallFunc::init(const std::function<void()>& function) {
    _function = function;
    return true;
}

CallFunc* CallFunc::clone() const { return create(_function); }

CallFunc* CallFunc::reverse() const { return clone(); }

void CallFunc::execute() {
    if (!_function) return;
    // A copy, so the call survives the action being stopped (and its function released) from
    // inside.
    std::function<void()> function = _function;
    function();
}

}  // namespace velk
