#pragma once

// Pieces of the dialogs and screens drawn on their own: the earned star of the win dialog, the
// tray under the props, an empty skill slot, the chapter sign of the map, the level-up medal and
// the dark windows of the gashapon's side reels.

#include "tools/assetgen/Canvas.h"

#include <functional>
#include <string>

namespace assetgen {

// Hands every piece to [save] under its content name.
void drawScreenArt(const std::function<void(const Canvas&, const std::string&)>& save);

}  // namespace assetgen
