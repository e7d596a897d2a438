/*
 * Runs the engine's frames without a display. The constructor installs the decoders, open() gives
 * the director its frame and the audio engine a recorder, and run() then repeats step and draw
 * until something stops it. step() can also be called directly, which skips the hooks and the
 * drawing.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include "engine/core/Director.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/AudioRecorder.h"
#include "engine/services/Log.h"
#include "engine/ui/FontMap.h"
#include "engine/ui/TextureCache.h"

#include <utility>

namespace velk {

HeadlessBackend::HeadlessBackend(std::unique_ptr<ImageDecoder> images, std::unique_ptr<FontRasterizer> fonts,
                                 PictureWriter writer)
    : _writer(std::move(writer)) {
    TextureCache::getInstance().setImageDecoder(std::move(images));
    Director::getInstance()->setSceneChangeHandler(
        [] { TextureCache::getInstance().removeUnusedScenePictures(); });
    FontMap::getInstance().setRasterizer(std::move(fonts));
}

bool HeadlessBackend::open(const ViewOptions& options) {
    _fixedDt = options.fixedDt;
    Director& director = *Director::getInstance();
    director.setFrameSize(options.frameSize.width, options.frameSize.height);
    // The frame is the view; nothing is opened for it.
    director.attachView();
    AudioEngine::getInstance().setBackend(std::make_unique<AudioRecorder>());
    return true;
}

void HeadlessBackend::step(float dt) {
    // Polled before the director runs, so input that arrived since the last frame acts in this
    // one.
    _input.poll();
    Director& director = *Director::getInstance();
    director.mainLoop(dt);
    AudioEngine::getInstance().update();
    // Asked after the main loop, so a frame that stops the animation is not counted.
    if (director.isAnimating()) _elapsed += dt;
}

void HeadlessBackend::draw() {
    const Director& director = *Director::getInstance();
    _renderer.beginFrame();
    _renderer.setView(Rect(director.getVisibleOrigin(), director.getVisibleSize()));
    director.drawScene(_renderer);
}

bool HeadlessBackend::run(int frames, const std::string& screenshot) {
    Director& director = *Director::getInstance();
    if (!director.hasView()) {
        logError("headless: the view is not open");
        return false;
    }
    // A count of 0 or less sets no limit; the loop then ends through the director or a hook.
    for (int frame = 0; (frames <= 0 || frame < frames) && !director.isEnded(); ++frame) {
        if (_beforeFrame && !_beforeFrame()) break;
        // The director's interval is read anew each frame, so a change to it takes effect at the
        // next one.
        step(_fixedDt > 0.0f ? _fixedDt : director.getAnimationInterval());
        draw();
        if (_afterFrame && !_afterFrame()) break;
    }
    // Reached after a hook's stop as well, so the picture shows the last state the director was
    // in.
    if (screenshot.empty()) return true;
    if (!_writer) {
        logError("%s: no picture can be made without a display; screenshot not written", screenshot.c_str());
        return false;
    }
    return _writer(screenshot);
}

}  // namespace velk
