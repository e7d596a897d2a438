#pragma once

// A tiny additive synthesiser for Velk's effects and music: voices with a waveform, a pitch
// sweep and an attack/decay envelope are mixed into a mono float buffer, which is written as
// 16-bit PCM WAV. Everything is deterministic, so every build makes the same sounds.

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kSampleRate = 44100;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Voice {
    Wave wave = Wave::Sine;
    double start = 0;       // seconds
    double duration = 0.2;  // seconds, including the release
    double freq = 440;      // Hz at the start
    double freqEnd = 0;     // Hz at the end (0: no sweep)
    double gain = 0.5;
    double attack = 0.005;  // seconds
    double release = 0.1;   // seconds of exponential-ish fade at the end
    double vibrato = 0;     // depth in semitones
    double duty = 0.5;      // square waves
};

class Buffer {
public:
    explicit Buffer(double seconds, bool wrap = false);

    void add(const Voice& voice);
    // One-pole low-pass over the whole buffer (cutoff in Hz).
    void lowPass(double cutoff);
    // A feedback echo; wraps round for loops.
    void echo(double delaySeconds, double feedback, double mix);
    // Scales so the loudest sample sits at `peak` (0..1).
    void normalize(double peak);
    bool writeWav(const std::string& path) const;

    double seconds() const { return static_cast<double>(_samples.size()) / kSampleRate; }

private:
    std::vector<float> _samples;
    bool _wrap;  // a loop: voices that run past the end continue at the start
    uint32_t _noise = 22222;
};

double noteHz(int midi);

}  // namespace soundgen
