#pragma once

// Simple white shapes drawn in code (anti-aliased), for effects that need no painted art:
// particle dots and the pieces of the built-in animations. Tint them with a node colour.
// Kinds: "circle", "glow" (soft round falloff), "ring", "rect", "roundrect", "star", "triangle",
// "diamond". Textures are cached per kind and size.

#include "engine/ui/Texture2D.h"

#include <string>

namespace velk {

class ShapeTexture {
public:
    static bool isKnownKind(const std::string& kind);
    // Null (logged) for an unknown kind; sizes are clamped to 1..1024.
    static Texture2D* get(const std::string& kind, int width, int height);
};

}  // namespace velk
