#pragma once

// The backend without a display. Frames run with the director's frame interval and are drawn into
// a renderer that draws nothing, touches and keys are injected, and the sound device is the audio
// engine's recorder. Pictures and fonts are decoded by the decoders it is given (the platform's
// own), so picture sizes and text metrics are as real as on a screen. Needs no display server.
// The headless harness (HeadlessEngine.h) steps it by hand for tests and tools.

#include "engine/backend/Backend.h"
#include "engine/backend/headless/HeadlessInput.h"
#include "engine/backend/headless/NullRenderer.h"
#include "engine/ui/FontRasterizer.h"
#include "engine/ui/ImageDecoder.h"

#include <functional>
#include <memory>
#include <string>

namespace velk {

class HeadlessBackend : public Backend {
public:
    // Writes what the director shows now into a PNG file; true when it was written.
    using PictureWriter = std::function<bool(const std::string& path)>;

    // Installs [images] and [fonts]. Without a [writer], screenshots fail (logged).
    HeadlessBackend(std::unique_ptr<ImageDecoder> images, std::unique_ptr<FontRasterizer> fonts,
                    PictureWriter writer = {});

    // The view is only the frame: its size goes to the director; the sound is a fresh recorder.
    // Of the loop options only the fixed frame time counts.
    bool open(const ViewOptions& options) override;
    NullRenderer& getRenderer() override { return _renderer; }
    HeadlessInput& getInput() override { return _input; }
    bool run(int frames = 0, const std::string& screenshot = "") override;

    // One frame of [dt], not drawn: the input, the director, the audio engine's bookkeeping.
    void step(float dt);
    // Draws what the director shows now into the renderer.
    void draw();
    // Engine time of the frames stepped while the director was animating.
    double getElapsedTime() const { return _elapsed; }

private:
    NullRenderer _renderer;
    HeadlessInput _input;
    PictureWriter _writer;
    float _fixedDt = 0.0f;
    double _elapsed = 0.0;
};

}  // namespace velk
