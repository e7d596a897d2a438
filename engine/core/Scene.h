#pragma once

// The root of a node tree the director runs. Its content size is the visible size; it owns a
// default camera (see Camera).

#include "engine/core/Camera.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

namespace velk {

class Scene : public Node {
public:
    Scene();
    static Scene* create();
    bool init() override;

    Camera* getDefaultCamera() const { return _camera.get(); }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    // Draws the tree shifted by the camera.
    void visit(Renderer& renderer, const DrawState& parentState) const override;

protected:
    ~Scene() override;

private:
    RefPtr<Camera> _camera;
};

using ScenePtr = RefPtr<Scene>;

}  // namespace velk
