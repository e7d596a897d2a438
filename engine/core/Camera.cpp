/*
 * Builds the camera through createWithInit, adding no arguments of its own.
 */
#include "engine/core/Camera.h"

namespace velk {

Camera* Camera::create() { return createWithInit<Camera>(); }

}  // namespace velk
