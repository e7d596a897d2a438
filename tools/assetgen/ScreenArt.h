#pragma once

// Pieces of the dialogs and screens drawn on their own: the earned star of the win dialog, the
// tray under the props, an empty skill slot, the chapter sign of the map, the level-up medal and
// the dark windows of the gashapon's side reels.

#include <string>

namespace assetgen {

// Writes every piece under [root]; the number of pictures that could not be written.
int drawScreenArt(const std::string& root);

}  // namespace assetgen
