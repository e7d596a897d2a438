#pragma once

// The teaching step of a dialog or the level map: a dimmed layer named "teach" over everything
// below it, which takes every touch, with a copy of the one control to tap and the pointing
// hand ("teach_animation") on it. The owner wires the copy to act for the real control; the
// layer only shows it. A dialog's layer sits on the running scene (60 of dim), the map's on its
// own layout (180).

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

#include <cstdint>
#include <functional>

namespace velk {
class Armature;
class Layout;
class Node;
class Widget;
}  // namespace velk

class TeachOverlay {
public:
    static constexpr int kZOrder = 10;
    static constexpr uint8_t kDialogDim = 60;
    static constexpr uint8_t kMapDim = 180;

    // Dims [parent] with a layer of [size] at kZOrder, tagged [tag]; false when one is open
    // already or no layer could be made.
    bool open(velk::Node* parent, const velk::Size& size, uint8_t dim, int tag = 0);
    bool isOpen() const { return _layer.get() != nullptr; }
    velk::Layout* getLayer() const { return _layer.get(); }

    // Where [control] sits, in the layer's space.
    velk::Vec2 placeOf(const velk::Widget* control) const;
    // The pointing hand at [place], playing (looped as [loop] says; -1 the animation's own);
    // null when the animation is not registered.
    static velk::Armature* makeHand(const velk::Vec2& place, int loop = -1);
    // Adds [copy] (at z 1) and [hand] (at z 2), either of them may be null, and then runs
    // [then]: at once, or [delay] seconds later while the layer is still up.
    void show(velk::Widget* copy, velk::Armature* hand, float delay = 0.0f,
              const std::function<void()>& then = nullptr);

    // Removes the layer now.
    void close();
    // Hides the layer, stops its touches and removes it on the next frame: for a tap on the
    // copy itself, or while the scene may be walking its children.
    void closeLater();

private:
    velk::RefPtr<velk::Layout> _layer;  // a child of its parent while open
};
