/*
 * Renders voices into a buffer of float samples and saves the result as a WAV file. A caller
 * creates a Buffer, mixes voices in with add, then filters, echoes and scales the mix in place
 * before writeWav turns it into 16-bit samples. add sums without limiting, so normalize belongs
 * last before writing; otherwise a loud mix is clipped there. In a wrapping buffer, add, lowPass
 * and echo treat the end as joined to the start.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace soundgen {

namespace {
constexpr double kTwoPi = 6.28318530717958647692;

// Writes the lowest byte first whatever the host's byte order, as WAV fields need: 300 in two
// bytes gives 44, then 1.
void putLe(std::FILE* file, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) std::fputc(static_cast<int>((value >> (8 * i)) & 0xff), file);
}
}  // namespace

double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Keeps at least one sample, so the modulo in add and back() in lowPass stay defined for a zero
// length.
Buffer::Buffer(double seconds, bool wrap)
    : _samples(static_cast<size_t>(std::max(1.0, seconds * kSampleRate)), 0.0f), _wrap(wrap) {}

void Buffer::add(const Voice& v) {
    size_t size = _samples.size();
    long first = std::lround(v.start * kSampleRate);
    long count = std::lround(v.duration * kSampleRate);
    double phase = 0;
    double held = 0;
    for (long i = 0; i < count; ++i) {
        long index = first + i;
        if (index < 0) continue;
        if (static_cast<size_t>(index) >= size) {
            if (!_wrap) break;
            index %= static_cast<long>(size);
        }
        double t = static_cast<double>(i) / kSampleRate;
        double progress = static_cast<double>(i) / count;
        double freq = v.freqEnd > 0 ? v.freq * std::pow(v.freqEnd / v.freq, progress) : v.freq;
        if (v.vibrato > 0) freq *= std::pow(2.0, v.vibrato * std::sin(kTwoPi * 5.5 * t) / 12.0);
        // Adding up the phase, rather than computing it from t, keeps the wave continuous while
        // sweep and vibrato change the pitch.
        phase += freq / kSampleRate;
        phase -= std::floor(phase);
        double sample = 0;
        switch (v.wave) {
        case Wave::Sine: sample = std::sin(kTwoPi * phase); break;
        case Wave::Square: sample = phase < v.duty ? 0.7 : -0.7; break;
        case Wave::Saw: sample = 2 * phase - 1; break;
        case Wave::Triangle: sample = 4 * std::fabs(phase - 0.5) - 1; break;
        case Wave::Noise: {
            // Sample-and-hold noise: its "frequency" sets how rough it sounds.
            if (phase < freq / kSampleRate || i == 0) {
                // Reached when the phase has just wrapped, at 6000 Hz about every 7 samples. The
                // state lives in the buffer, so a later noise voice continues the sequence.
                _noise = _noise * 1103515245u + 12345u;
                held = ((_noise >> 8) & 0xffff) / 32768.0 - 1.0;
            }
            sample = held;
            break;
        }
        }
        double envelope = 1.0;
        if (t < v.attack) envelope = t / v.attack;
        double left = v.duration - t;
        // The fade is squared: halfway through the release the level is a quarter. With a release
        // of zero the branch is not entered, so nothing is divided by zero.
        if (left < v.release) envelope *= std::pow(std::max(0.0, left / v.release), 2.0);
        _samples[static_cast<size_t>(index)] += static_cast<float>(sample * envelope * v.gain);
    }
}

void Buffer::lowPass(double cutoff) {
    double rc = 1.0 / (kTwoPi * cutoff);
    double alpha = (1.0 / kSampleRate) / (rc + 1.0 / kSampleRate);
    // In a loop, starting from the last sample avoids a jump from silence at the seam.
    double state = _wrap ? _samples.back() : 0.0;
    for (float& s : _samples) {
        state += alpha * (s - state);
        s = static_cast<float>(state);
    }
}

void Buffer::echo(double delaySeconds, double feedback, double mix) {
    size_t delay = static_cast<size_t>(delaySeconds * kSampleRate);
    if (delay == 0 || delay >= _samples.size()) return;
    std::vector<float> wet(_samples.size(), 0.0f);
    // In the first pass the start of a loop reads a wet tail that is still zero; the second pass
    // carries the echoes round.
    int passes = _wrap ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < _samples.size(); ++i) {
            size_t from = i >= delay ? i - delay : (_wrap ? i + _samples.size() - delay : SIZE_MAX);
            if (from == SIZE_MAX) continue;
            wet[i] = static_cast<float>((_samples[from] + wet[from]) * feedback);
        }
    }
    for (size_t i = 0; i < _samples.size(); ++i) _samples[i] += static_cast<float>(wet[i] * mix);
}

void Buffer::normalize(double peak) {
    float loudest = 0;
    for (float s : _samples) loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0) return;
    float scale = static_cast<float>(peak / loudest);
    for (float& s : _samples) s *= scale;
}

bool Buffer::writeWav(const std::string& path) const {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "soundgen: %s: cannot write\n", path.c_str());
        return false;
    }
    uint32_t dataBytes = static_cast<uint32_t>(_samples.size() * 2);
    std::fputs("RIFF", file);
    putLe(file, 36 + dataBytes, 4);
    std::fputs("WAVEfmt ", file);
    putLe(file, 16, 4);
    putLe(file, 1, 2);  // PCM
    putLe(file, 1, 2);  // mono
    putLe(file, kSampleRate, 4);
    putLe(file, kSampleRate * 2, 4);
    putLe(file, 2, 2);
    putLe(file, 16, 2);
    std::fputs("data", file);
    putLe(file, dataBytes, 4);
    for (float s : _samples) {
        // Without the clamp a sample above 1 would wrap round to a negative 16-bit value.
        long value = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        putLe(file, static_cast<uint32_t>(static_cast<int16_t>(value)), 2);
    }
    bool ok = std::ferror(file) == 0;
    // fclose flushes buffered data and can fail as well. It stands first in the condition so that
    // the file is closed even after an earlier error.
    ok = (std::fclose(file) == 0) && ok;
    return ok;
}

}  // namespace soundgen
