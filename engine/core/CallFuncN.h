#pragma once

// Calls a function with the node the action runs on, once when reached.

#include "engine/core/ActionInstant.h"

#include <functional>

namespace velk {

class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(const std::function<void(Node*)>& function);
    bool init(const std::function<void(Node*)>& function);

    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;

protected:
    void execute() override;

private:
    std::function<void(Node*)> _function;
};

}  // namespace velk
