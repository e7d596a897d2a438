/*
 * Builds the backend for a requested kind and tells beforehand whether it can open. The headless
 * backend gets the SDL decoders and a screenshot writer passed in, so it does not depend on SDL
 * itself.
 */
#include "engine/backend/BackendFactory.h"

#include "engine/backend/sdl/DesktopWindow.h"
#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/backend/sdl/SdlFontRasterizer.h"
#include "engine/backend/sdl/SdlImageDecoder.h"

namespace velk {

std::unique_ptr<Backend> createBackend(BackendKind kind) {
    if (kind == BackendKind::HEADLESS) return createHeadlessBackend();
    return std::make_unique<DesktopWindow>();
}

bool isBackendAvailable(BackendKind kind, std::string& reason) {
    // For the headless kind the display is not looked for and the reason stays untouched.
    return kind == BackendKind::HEADLESS || DesktopWindow::findDisplay(reason);
}

std::unique_ptr<HeadlessBackend> createHeadlessBackend() {
    // Screenshots are drawn by the software renderer, which needs no display either.
    return std::make_unique<HeadlessBackend>(
        std::make_unique<SdlImageDecoder>(), std::make_unique<SdlFontRasterizer>(),
        [](const std::string& path) { return OffscreenRenderer::saveScreenshot(path); });
}

}  // namespace velk
