#pragma once

// Every screen and dialog of the game in each state worth seeing, the window shapes and the
// languages they are seen in. The gallery draws them all; the layout check runs over them all.
// To show a new screen or state, add a row to the table in GalleryCatalog.cpp.

#include "tools/gallery/GalleryStage.h"

#include <functional>
#include <string>
#include <vector>

struct GalleryState {
    std::string screen;  // groups the contact sheet ("win", "map", ...)
    std::string state;   // "3 stars, new best"
    // Builds the state on a fresh stage and lets it settle.
    std::function<void(GalleryStage&)> build;

    // "win/3-stars-new-best": file-name safe, unique.
    std::string id() const;
};

const std::vector<GalleryShape>& galleryShapes();
const std::vector<GalleryLanguage>& galleryLanguages();
const std::vector<GalleryState>& galleryStates();
