/*
 * Gives drawing tests a place to put input files and a way to look at the result. The constructor
 * makes the folder and sets the search paths, so a derived fixture can already write files in its
 * own constructor. Tests then load those files by relative name, build a scene and draw it into an
 * offscreen picture whose pixels they read.
 */
#pragma once

// Fixture for drawing tests: a fresh headless engine (its caches empty), and a scratch folder of
// generated pictures searched before the content pack.

#include "tests/support/EngineTest.h"

#include "engine/assets/ArmatureDataManager.h"
#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/FontMap.h"
#include "engine/ui/SpriteFrameCache.h"
#include "engine/ui/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace velk {

class DrawingTest : public EngineTest {
protected:
    DrawingTest() {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() /
                 ("velk-draw-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        // The scratch folder comes first, so a file written by a test hides one of the same name
        // in the content.
        std::vector<std::string> paths = {folder.string()};
        if (const char* generated = std::getenv("VELK_GENERATED_CONTENT_DIR")) paths.push_back(generated);
        if (const char* content = std::getenv("VELK_CONTENT_DIR")) paths.push_back(content);
        FileUtils::getInstance().setSearchPaths(paths);
    }
    ~DrawingTest() override {
        // With an error code the removal reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Writes a picture of [width] x [height] whose pixel (x, y) (from the top-left) is paint(x, y).
    template <class Paint>
    std::string writePicture(const std::string& name, int width, int height, Paint paint) {
        // RGBA32 means the bytes r, g, b, a in memory on either byte order, matching the writes
        // below.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < height; ++y) {
            // Rows are found by pitch, since SDL may pad a row beyond width x 4 bytes.
            auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < width; ++x) {
                Color4B c = paint(x, y);
                row[x * 4] = c.r;
                row[x * 4 + 1] = c.g;
                row[x * 4 + 2] = c.b;
                row[x * 4 + 3] = c.a;
            }
        }
        std::filesystem::path path = folder / name;
        std::filesystem::create_directories(path.parent_path());
        IMG_SavePNG(surface, path.string().c_str());
        SDL_FreeSurface(surface);
        return path.string();
    }

    std::string writeText(const std::string& name, const std::string& text) {
        std::filesystem::path path = folder / name;
        std::filesystem::create_directories(path.parent_path());
        FILE* file = std::fopen(path.string().c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
        return path.string();
    }

    // Draws the running scene into a picture of the given size covering the whole visible area.
    void drawScene(OffscreenRenderer& picture) {
        // The view is set and the picture cleared before drawing; finish comes last, before the
        // caller reads pixels.
        picture.setView(Rect(Vec2::ZERO, director().getVisibleSize()));
        picture.clear(Color4B(0, 0, 0, 255));
        director().drawScene(picture.getRenderer());
        picture.finish();
    }

    std::filesystem::path folder;
};

// Alpha is not compared. With the default tolerance a part of 100 matches 108 but not 109.
inline bool near(const Color4B& a, const Color4B& b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

}  // namespace velk
