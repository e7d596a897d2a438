#pragma once

// A scene's default camera: a node that belongs to the scene without being one of its
// children (so name and tag lookups never meet it). Moving it shifts the whole drawn view the
// opposite way; world coordinates and touch locations are not affected. It runs actions like
// any node while its scene is on stage.

#include "engine/core/Node.h"

namespace velk {

class Camera : public Node {
public:
    static Camera* create();

    // The translation the scene is drawn with.
    Vec2 getViewOffset() const { return -getPosition(); }
};

}  // namespace velk
