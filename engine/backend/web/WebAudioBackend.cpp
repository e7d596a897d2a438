/*
 * Passes music and effect calls on to page functions that play numbered voices, turning file names
 * into paths and replacing numbers that are not finite. Music has a fixed voice and effects go by
 * their ids, so both share stop, pause and resume and differ in the flag given at play and in
 * their volume bus. Ends are polled: either collect method calls drain, which sorts the page's
 * reports into _ended and _musicEnded, then takes only its own part.
 */
#include "engine/backend/web/WebAudioBackend.h"

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

#include <cmath>
#include <set>
#include <utility>

// The page's side, in web_audio.js.
extern "C" {
void velk_audio_open();
void velk_audio_close();
void velk_audio_load(const char* path);
void velk_audio_unload(const char* path);
void velk_audio_play(int voice, const char* path, int loop, double rate, double pan, double gain, int music);
void velk_audio_stop(int voice);
void velk_audio_pause(int voice);
void velk_audio_resume(int voice);
void velk_audio_set_bus_volume(int music, double volume);
// Writes up to [capacity] ended voices into [out]; answers how many.
int velk_audio_collect_ended(int* out, int capacity);
}

namespace velk {

namespace {

// Effects use their engine ids as voices; the music has a voice of its own.
constexpr int kMusicVoice = 0;

// Web Audio parameters refuse NaN and infinity, so such values are replaced before they reach the
// page.
double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace

WebAudioBackend::WebAudioBackend() { velk_audio_open(); }

WebAudioBackend::~WebAudioBackend() { velk_audio_close(); }

std::string WebAudioBackend::resolve(const std::string& file) {
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    // Shared by all calls for the life of the program; insert tells whether the name is new, which
    // limits the log to one line per file.
    static std::set<std::string> reported;
    if (path.empty() && reported.insert(file).second)
        logError("%s: cannot load sound: not found", file.c_str());
    return path;
}

void WebAudioBackend::preloadMusic(const std::string& file) {
    std::string path = resolve(file);
    if (!path.empty()) velk_audio_load(path.c_str());
}

void WebAudioBackend::playMusic(const std::string& file, bool loop) {
    // An unknown file still takes the music voice, so that it reports its end at once.
    velk_audio_play(kMusicVoice, resolve(file).c_str(), loop ? 1 : 0, 1.0, 0.0, 1.0, 1);
}

void WebAudioBackend::stopMusic() { velk_audio_stop(kMusicVoice); }

void WebAudioBackend::pauseMusic() { velk_audio_pause(kMusicVoice); }

void WebAudioBackend::resumeMusic() { velk_audio_resume(kMusicVoice); }

void WebAudioBackend::setMusicVolume(float volume) { velk_audio_set_bus_volume(1, finiteOr(volume, 1.0)); }

void WebAudioBackend::preloadEffect(const std::string& file) { preloadMusic(file); }

void WebAudioBackend::unloadEffect(const std::string& file) {
    // Looks the path up without resolve, so unloading an absent file logs nothing.
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (!path.empty()) velk_audio_unload(path.c_str());
}

void WebAudioBackend::playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan,
                                 float gain) {
    double rate = finiteOr(pitch, 1.0);
    // A source at rate 0 would never reach its end, so a pitch of 0 or less plays at normal speed.
    if (rate <= 0.0) rate = 1.0;
    velk_audio_play(static_cast<int>(id), resolve(file).c_str(), loop ? 1 : 0, rate, finiteOr(pan, 0.0),
                    finiteOr(gain, 1.0), 0);
}

void WebAudioBackend::stopEffect(unsigned id) { velk_audio_stop(static_cast<int>(id)); }

void WebAudioBackend::pauseEffect(unsigned id) { velk_audio_pause(static_cast<int>(id)); }

void WebAudioBackend::resumeEffect(unsigned id) { velk_audio_resume(static_cast<int>(id)); }

void WebAudioBackend::setEffectsVolume(float volume) { velk_audio_set_bus_volume(0, finiteOr(volume, 1.0)); }

void WebAudioBackend::drain() {
    int ended[64];
    int count = 0;
    // A full batch may mean that more are waiting: 70 ended voices arrive as 64 and then 6.
    do {
        count = velk_audio_collect_ended(ended, 64);
        for (int i = 0; i < count; ++i) {
            // The music's voice number is taken here, so an effect must not use 0 as its id.
            if (ended[i] == kMusicVoice) {
                _musicEnded = true;
            } else {
                _ended.push_back(static_cast<unsigned>(ended[i]));
            }
        }
    } while (count == 64);
}

std::vector<unsigned> WebAudioBackend::collectFinishedEffects() {
    drain();
    // Hands the list over and leaves it empty, so each end is reported once.
    return std::exchange(_ended, {});
}

bool WebAudioBackend::collectMusicFinished() {
    // This may also bring in ended effects; they wait in _ended until they are asked for.
    drain();
    return std::exchange(_musicEnded, false);
}

}  // namespace velk
