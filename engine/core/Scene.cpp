/*
 * Keeps a camera beside the node tree: enter, exit and clean-up are passed on to it by hand, and
 * its view offset shifts the drawing of the whole tree.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace velk {

Scene::Scene() = default;

Scene::~Scene() = default;

Scene* Scene::create() { return createWithInit<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getVisibleSize());
    _camera = Camera::create();
    return _camera != nullptr;
}

void Scene::onEnter() {
    Node::onEnter();
    // The check keeps a camera that is already running from entering twice.
    if (_camera && !_camera->isRunning()) _camera->onEnter();
}

void Scene::onExit() {
    if (_camera && _camera->isRunning()) _camera->onExit();
    Node::onExit();
}

void Scene::cleanup() {
    Node::cleanup();
    if (_camera) _camera->cleanup();
}

void Scene::visit(Renderer& renderer, const DrawState& parentState) const {
    DrawState shifted = parentState;
    if (_camera) {
        // The offset goes into a copy, so the caller's state stays unshifted.
        Vec2 offset = _camera->getViewOffset();
        shifted.transform = parentState.transform.translate(offset.x, offset.y);
    }
    Node::visit(renderer, shifted);
}

}  // namespace velk
