/*
 * Wraps a std::function as an instant action: init stores it in _function, and clone and reverse
 * each build another action from it.
 */
#pragma once

// Calls a function once when reached.

#include "engine/core/ActionInstant.h"

#include <functional>

namespace velk {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& function);
    bool init(const std::function<void()>& function);

    CallFunc* clone() const override;
    CallFunc* reverse() const override;

protected:
    void execute() override;

private:
    std::function<void()> _function;
};

}  // namespace velk
