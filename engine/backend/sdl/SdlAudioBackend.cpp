/*
 * Plays effects and music through SDL_mixer, loading each sound on first use and keeping it in
 * maps that own it. A played effect is tied to a mixer channel by the caller's id, and later calls
 * on that id go through this link. Nothing is signalled when a sound ends: the caller polls the
 * two collect methods, which compare the recorded state with what the mixer still plays. Sounds
 * that could not start are reported there too, as if they had ended.
 */
#include "engine/backend/sdl/SdlAudioBackend.h"

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace velk {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 32;

// Linear resampling of 16-bit interleaved samples; pitch 2 halves the length.
Mix_Chunk* resample(const Mix_Chunk* source, float pitch, int channels) {
    const auto* in = reinterpret_cast<const Sint16*>(source->abuf);
    size_t inFrames = source->alen / (sizeof(Sint16) * channels);
    // One second at 44100 Hz becomes 22050 frames at pitch 2 and 88200 at pitch 0.5.
    size_t outFrames = static_cast<size_t>(inFrames / pitch);
    // Interpolation reads two neighbouring frames, so a shorter source cannot be resampled.
    if (inFrames < 2 || outFrames < 1) return nullptr;
    auto* out = static_cast<Sint16*>(SDL_malloc(outFrames * channels * sizeof(Sint16)));
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (out == nullptr || chunk == nullptr) {
        SDL_free(out);
        SDL_free(chunk);
        return nullptr;
    }
    for (size_t f = 0; f < outFrames; ++f) {
        double position = f * static_cast<double>(pitch);
        size_t i = static_cast<size_t>(position);
        // Keeps i + 1 within the source. With 4 frames, position 3 becomes i = 2 and t = 1, which
        // gives frame 3 itself.
        if (i >= inFrames - 1) i = inFrames - 2;
        double t = position - i;
        for (int c = 0; c < channels; ++c) {
            double a = in[i * channels + c];
            double b = in[(i + 1) * channels + c];
            out[f * channels + c] = static_cast<Sint16>(a + (b - a) * t);
        }
    }
    // Marks the samples as owned by the chunk, so that Mix_FreeChunk frees them too; this is why
    // they come from SDL_malloc.
    chunk->allocated = 1;
    chunk->abuf = reinterpret_cast<Uint8*>(out);
    chunk->alen = static_cast<Uint32>(outFrames * channels * sizeof(Sint16));
    chunk->volume = source->volume;
    return chunk;
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::create() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning("audio: no audio device (%s); sound is off", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // Asks for signed 16-bit stereo in native byte order, the sample format resample() works on.
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
        logWarning("audio: cannot open the mixer (%s); sound is off", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend());
}

SdlAudioBackend::~SdlAudioBackend() {
    // Playback stops before the sounds are freed, and they are freed while the mixer is still
    // open.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [key, chunk] : _chunks) Mix_FreeChunk(chunk);
    for (auto& [file, music] : _music) Mix_FreeMusic(music);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::chunkFor(const std::string& file, float pitch) {
    // Rounding makes nearly equal pitches share one copy: 1.004 becomes 100 and uses the plain
    // sound, 1.5 becomes 150.
    int hundredths = static_cast<int>(std::lround(pitch * 100.0f));
    auto key = std::make_pair(file, hundredths);
    auto found = _chunks.find(key);
    if (found != _chunks.end()) return found->second;

    Mix_Chunk* chunk = nullptr;
    if (hundredths != 100) {
        // The unpitched sound is loaded, or found, through the same cache and serves as the source
        // for every other pitch.
        Mix_Chunk* base = chunkFor(file, 1.0f);
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        // Loading converts samples to the format the mixer really opened with, so that format is
        // queried here; anything but 16-bit would be misread by resample().
        if (base != nullptr && Mix_QuerySpec(&frequency, &format, &channels) != 0 && format == AUDIO_S16SYS) {
            chunk = resample(base, hundredths / 100.0f, channels);
        }
        if (chunk == nullptr) chunk = base;  // the pitch is dropped rather than the sound
        // The fallback is not stored under the pitched key: two entries would then own one chunk,
        // and it would be freed twice.
        if (chunk != nullptr && chunk != base) _chunks[key] = chunk;
        return chunk;
    }
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    chunk = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        // A failed load is tried again on each request but logged once per file name; effects and
        // music share this record.
        if (!_reported[file])
            logError("%s: cannot load sound: %s", file.c_str(), path.empty() ? "not found" : Mix_GetError());
        _reported[file] = true;
        return nullptr;
    }
    _chunks[key] = chunk;
    return chunk;
}

Mix_Music* SdlAudioBackend::musicFor(const std::string& file) {
    auto found = _music.find(file);
    if (found != _music.end()) return found->second;
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    Mix_Music* music = path.empty() ? nullptr : Mix_LoadMUS(path.c_str());
    if (music == nullptr) {
        if (!_reported[file])
            logError("%s: cannot load music: %s", file.c_str(), path.empty() ? "not found" : Mix_GetError());
        _reported[file] = true;
        return nullptr;
    }
    _music[file] = music;
    return music;
}

// Answers -1 for an id that holds no channel, which turns pause, resume and stop into no-ops for
// effects already collected.
int SdlAudioBackend::channelOf(unsigned id) const {
    auto found = _channels.find(id);
    return found == _channels.end() ? -1 : found->second;
}

void SdlAudioBackend::preloadMusic(const std::string& file) { musicFor(file); }

void SdlAudioBackend::playMusic(const std::string& file, bool loop) {
    Mix_Music* music = musicFor(file);
    // Both flags are cleared first, so an ending of the previous track that was not yet collected
    // is not reported for this one.
    _musicPlaying = false;
    _musicUnplayed = false;
    // For music a count of 1 plays once, while for the channels in playEffect() 0 does; -1 repeats
    // without end in both.
    if (music == nullptr || Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        if (music != nullptr) logError("%s: cannot play music: %s", file.c_str(), Mix_GetError());
        _musicUnplayed = true;
        return;
    }
    _musicPlaying = true;
    _musicLoop = loop;
}

void SdlAudioBackend::stopMusic() {
    Mix_HaltMusic();
    // Without this, collectMusicFinished() would take the halt for a track that ran out.
    _musicPlaying = false;
}

void SdlAudioBackend::pauseMusic() { Mix_PauseMusic(); }

void SdlAudioBackend::resumeMusic() { Mix_ResumeMusic(); }

void SdlAudioBackend::setMusicVolume(float volume) {
    // Scales 0..1 to the mixer's range, so 0.5 becomes 64 of 128.
    Mix_VolumeMusic(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

void SdlAudioBackend::preloadEffect(const std::string& file) { chunkFor(file, 1.0f); }

void SdlAudioBackend::unloadEffect(const std::string& file) {
    // Only when nothing is sounding from it: freeing a playing chunk is undefined.
    for (auto it = _chunks.begin(); it != _chunks.end();) {
        if (it->first.first != file) {
            ++it;
            continue;
        }
        // Mix_GetChunk still names the last chunk after a channel falls silent, so Mix_Playing has
        // to confirm it. A paused channel counts as playing.
        bool inUse = false;
        for (int c = 0; c < kChannels; ++c)
            inUse = inUse || (Mix_Playing(c) != 0 && Mix_GetChunk(c) == it->second);
        // Copies at lower pitches may already be freed by now; this one and those after it stay
        // cached.
        if (inUse) return;
        Mix_FreeChunk(it->second);
        it = _chunks.erase(it);
    }
}

void SdlAudioBackend::playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan,
                                 float gain) {
    Mix_Chunk* chunk = chunkFor(file, pitch);
    // Channel -1 lets the mixer pick a free one, and the result is -1 when there is none.
    int channel = chunk != nullptr ? Mix_PlayChannel(-1, chunk, loop ? -1 : 0) : -1;
    if (channel < 0) {
        if (chunk != nullptr) logWarning("%s: no free sound channel", file.c_str());
        _unplayed.push_back(id);  // reported as ended at once
        return;
    }
    // The channel may have belonged to an effect that ended: it is this id's now, and the old
    // id is reported as ended.
    for (auto it = _channels.begin(); it != _channels.end();) {
        if (it->second != channel) {
            ++it;
            continue;
        }
        _unplayed.push_back(it->first);
        _gains.erase(it->first);
        it = _channels.erase(it);
    }
    _channels[id] = channel;
    // Kept apart from the overall volume so that setEffectsVolume() can work out the product
    // again.
    _gains[id] = gain;
    Mix_Volume(channel, static_cast<int>(std::lround(gain * _effectsVolume * MIX_MAX_VOLUME)));
    // Set on every play: the channel keeps the panning of whatever played on it before.
    auto [left, right] = panningFor(pan);
    Mix_SetPanning(channel, left, right);
}

std::pair<uint8_t, uint8_t> SdlAudioBackend::panningFor(float pan) {
    // NaN would pass through the clamp below; it and the infinities play centred.
    if (!std::isfinite(pan)) pan = 0.0f;
    pan = std::clamp(pan, -1.0f, 1.0f);
    auto side = [](float level) {
        return static_cast<uint8_t>(std::lround(255.0f * std::clamp(level, 0.0f, 1.0f)));
    };
    // A pan of 0.5 gives left 0.5, rounded to 128, and right 1.5, held at 1 and so 255.
    return {side(1.0f - pan), side(1.0f + pan)};
}

void SdlAudioBackend::stopEffect(unsigned id) {
    int channel = channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
    // Forgetting the id here keeps collectFinishedEffects() from reporting the halted channel as
    // an effect that ended by itself.
    _channels.erase(id);
    _gains.erase(id);
}

void SdlAudioBackend::pauseEffect(unsigned id) {
    int channel = channelOf(id);
    if (channel >= 0) Mix_Pause(channel);
}

void SdlAudioBackend::resumeEffect(unsigned id) {
    int channel = channelOf(id);
    if (channel >= 0) Mix_Resume(channel);
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    _effectsVolume = volume;
    for (auto& [id, channel] : _channels) {
        // Each effect keeps its own share: a gain of 0.5 under a volume of 0.5 plays at 32 of 128.
        Mix_Volume(channel, static_cast<int>(std::lround(_gains[id] * volume * MIX_MAX_VOLUME)));
    }
}

std::vector<unsigned> SdlAudioBackend::collectFinishedEffects() {
    // Takes the waiting ids and leaves the list empty, so each entry is handed over once.
    std::vector<unsigned> finished = std::exchange(_unplayed, {});
    for (auto it = _channels.begin(); it != _channels.end();) {
        // A paused effect still counts as playing and keeps its id and channel.
        if (Mix_Playing(it->second) == 0) {
            finished.push_back(it->first);
            _gains.erase(it->first);
            it = _channels.erase(it);
        } else {
            ++it;
        }
    }
    return finished;
}

bool SdlAudioBackend::collectMusicFinished() {
    // A track that failed to start is reported once, then the flag is down again.
    if (std::exchange(_musicUnplayed, false)) return true;
    // Looping music is never reported as finished. Clearing the flag makes a natural end answer
    // true a single time.
    if (_musicPlaying && !_musicLoop && Mix_PlayingMusic() == 0) {
        _musicPlaying = false;
        return true;
    }
    return false;
}

}  // namespace velk
