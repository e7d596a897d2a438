#pragma once

// A full-screen node for a screen's content and its input listeners; content size is the
// visible size, anchor (0, 0).

#include "engine/core/Node.h"

namespace velk {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

}  // namespace velk
