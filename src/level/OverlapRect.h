#pragma once

// A picture drawn over the balls on some steps of a path: a tunnel, a bridge, the cover over the
// start. Made from an image file (not a frame name); the line gives the k-th overlap of a file
// the local z-order 5 * (k + 1), and balls under it are drawn one below that.

#include "engine/ui/Sprite.h"

#include <string>
#include <vector>

class OverlapRect : public velk::Sprite {
public:
    // Null when the image cannot be loaded.
    static OverlapRect* create(const std::string& imageFile);
    bool initWithFile(const std::string& imageFile);

    void setSteps(const std::vector<int>& list) { steps = list; }
    const std::vector<int>& getSteps() const { return steps; }
    bool isStepInLap(int step) const;

private:
    std::vector<int> steps;
};
