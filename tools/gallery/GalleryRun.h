#pragma once

// Builds one gallery state on a fresh stage, checks its layout and, when asked, draws it to a
// PNG; and checks every track of the level and endless tables at one window shape.

#include "tools/gallery/GalleryCatalog.h"
#include "tools/gallery/LayoutCheck.h"

#include <string>
#include <vector>

struct GalleryResult {
    std::vector<LayoutFault> faults;
    bool drawn = false;  // the PNG was written (when one was asked for)
};

// [pngPath] empty: no picture, the check only. [scale]: picture pixels per window pixel.
GalleryResult runGalleryState(const GalleryState& state, const GalleryShape& shape,
                              const GalleryLanguage& language, const std::vector<std::string>& contentFolders,
                              const std::string& pngPath = "", float scale = 0.5f);

// Every distinct track of csv/section.csv, built as its first level builds it, checked at
// [shape]. A fault's path names the track's files, the levels and the endless layouts using it.
std::vector<LayoutFault> checkEveryTrack(const GalleryShape& shape,
                                         const std::vector<std::string>& contentFolders);

// The search paths the program and the tests use: VELK_GENERATED_CONTENT_DIR, then
// VELK_CONTENT_DIR, each falling back to the given default.
std::vector<std::string> galleryContentFolders(const std::string& generatedDefault,
                                               const std::string& contentDefault);
