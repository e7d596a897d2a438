// soundgen: synthesises Velk's sound effects and two music loops and encodes them to the
// ".mp3" names the game plays, using the system's `lame` encoder.
//
// Usage: soundgen OUTPUT_DIR [--wav]
//   Writes OUTPUT_DIR/<name>.mp3 for every sound (OUTPUT_DIR is usually build/content/sound).
//   --wav keeps the intermediate WAV files beside them.
// Exit codes: 0 all written, 1 bad usage, 2 a sound could not be written or encoded.

#include "tools/soundgen/Synth.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

// Handed to posix_spawnp so that the encoder inherits this process's environment. POSIX leaves the
// declaration to the program.
extern char** environ;

using soundgen::Buffer;
using soundgen::noteHz;
using soundgen::Voice;
using soundgen::Wave;

namespace {

// Fills in a Voice from the settings that vary between sounds; attack, vibrato and duty keep their
// defaults unless the caller sets them afterwards. The release is capped at the duration, because
// a longer one would start the voice already partly faded: 0.05 s with the default release gets
// 0.05, not 0.08.
Voice tone(Wave wave, double start, double duration, double freq, double gain, double release = 0.08,
           double freqEnd = 0) {
    Voice v;
    v.wave = wave;
    v.start = start;
    v.duration = duration;
    v.freq = freq;
    v.freqEnd = freqEnd;
    v.gain = gain;
    v.release = std::min(release, duration);
    return v;
}

// A bell-like note: a sine with a quieter octave and fifth above.
void bell(Buffer& b, double start, int midi, double duration, double gain) {
    // The higher partials are shorter as well as quieter, so the note starts bright and ends as a
    // plain sine. A gain of 0.4 gives partials of 0.4, 0.14 and 0.06.
    b.add(tone(Wave::Sine, start, duration, noteHz(midi), gain, duration * 0.9));
    b.add(tone(Wave::Sine, start, duration * 0.6, noteHz(midi + 12), gain * 0.35, duration * 0.5));
    b.add(tone(Wave::Sine, start, duration * 0.4, noteHz(midi + 19), gain * 0.15, duration * 0.3));
}

// Plays the notes one step apart, each lasting three steps, so up to three ring together. The last
// one ends at start + (count + 2) * step, which has to fit the buffer if it doesn't wrap: five
// notes at 0.06 s need 0.42 s.
void arpeggio(Buffer& b, double start, const std::vector<int>& notes, double step, double gain) {
    for (size_t i = 0; i < notes.size(); ++i) bell(b, start + i * step, notes[i], step * 3, gain);
}

// A crush: a noisy pop and a rising sparkle, brighter with each step of a chain reaction.
Buffer crush(int level) {
    Buffer b(0.6);
    b.add(tone(Wave::Noise, 0, 0.12, 6000, 0.5, 0.1));
    // The thump under the pop starts higher with each level but falls to the same 120 Hz: from 340
    // Hz on level 1, from 540 Hz on level 6.
    b.add(tone(Wave::Sine, 0, 0.15, 300 + level * 40, 0.5, 0.12, 120));
    // Two semitones up per level: the sparkle starts on note 74 at level 1 and on 84 at level 6.
    int base = 72 + level * 2;
    arpeggio(b, 0.03, {base, base + 4, base + 7, base + 12}, 0.045, 0.25);
    b.lowPass(9000);
    b.echo(0.09, 0.3, 0.35);
    return b;
}

// Builds one of the two loops, the faster game music or the calmer menu music, from the same pad,
// bass, lead and drum patterns. The flag picks tempo, chord order, how dense the lead is and
// whether there is a snare.
Buffer music(bool game) {
    // 8 bars of 4/4; the buffer wraps so tails continue at the start and the loop is seamless.
    double bpm = game ? 120 : 96;
    double beat = 60.0 / bpm;
    // 32 beats are exactly the 8 bars, so the loop point falls on a bar line: 16 s at 120 bpm, 20
    // s at 96. A change in the number of bars has to change this length too.
    Buffer b(beat * 32, true);
    // One chord a bar, as MIDI notes with the root first; the bass relies on that order. Both
    // loops use the same four chords, A minor, F, C and G, but the menu starts from C.
    std::vector<std::vector<int>> chords =
        game ? std::vector<std::vector<int>>{{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}}
             : std::vector<std::vector<int>>{{48, 52, 55}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (int bar = 0; bar < 8; ++bar) {
        const std::vector<int>& chord = chords[bar % 4];
        double barStart = bar * 4 * beat;
        // Pad and bass.
        for (int note : chord) b.add(tone(Wave::Triangle, barStart, 4 * beat, noteHz(note), 0.08, beat));
        for (int q = 0; q < 4; ++q) {
            // The bass repeats the chord's root an octave lower on every beat. Lasting 0.9 of a
            // beat, it leaves a short gap that separates the notes.
            Voice bass =
                tone(Wave::Square, barStart + q * beat, beat * 0.9, noteHz(chord[0] - 12), 0.12, beat * 0.5);
            bass.duty = 0.3;
            b.add(bass);
        }
        // Arpeggiated lead.
        for (int e = 0; e < 8; ++e) {
            // The first term picks the chord note and the last one lifts eighths 3 to 5 by another
            // octave. For the chord 57, 60, 64 the game plays 69, 76, 72, 81, 88, 84, 69, 76. The
            // menu skips odd eighths, so 48, 52, 55 gives 60, 67, 76, 60.
            int note = chord[(e * (game ? 2 : 1)) % 3] + 12 + ((e / 3) % 2) * 12;
            if (!game && e % 2 == 1) continue;
            bell(b, barStart + e * beat / 2, note, beat * 0.8, game ? 0.1 : 0.12);
        }
        // Drums: kick on 1 and 3, hat on the off-beats (game music only has the snare).
        for (int q = 0; q < 4; ++q) {
            double t = barStart + q * beat;
            // The quick drop from 120 to 45 Hz is what makes a sine sound like a drum.
            if (q % 2 == 0) b.add(tone(Wave::Sine, t, 0.18, 120, 0.45, 0.15, 45));
            b.add(tone(Wave::Noise, t + beat / 2, 0.04, 9000, 0.06, 0.03));
            if (game && q % 2 == 1) b.add(tone(Wave::Noise, t, 0.12, 4000, 0.15, 0.1));
        }
    }
    b.lowPass(7000);
    // Three quarters of a beat puts the first repeat between the eighth notes, where it doesn't
    // cover the next one. Running after the low-pass, it repeats the softened sound.
    b.echo(beat * 0.75, 0.25, 0.25);
    return b;
}

// A file name without extension and the function that renders it. Rendering is deferred, so main
// holds one buffer at a time instead of the whole set.
struct Sound {
    const char* name;
    std::function<Buffer()> make;
};

// Lists the sounds in the order main renders them. A buffer here that doesn't wrap cuts off what
// runs past its length, so a longer note or echo may need a longer buffer.
std::vector<Sound> sounds() {
    std::vector<Sound> list;
    list.push_back({"bgsound", [] { return music(true); }});
    list.push_back({"homepage", [] { return music(false); }});
    list.push_back({"burst", [] {
                        Buffer b(0.9);
                        b.add(tone(Wave::Noise, 0, 0.8, 3000, 0.8, 0.7));
                        b.add(tone(Wave::Sine, 0, 0.6, 110, 0.8, 0.5, 35));
                        b.lowPass(2500);
                        return b;
                    }});
    list.push_back({"collect", [] {
                        Buffer b(0.7);
                        arpeggio(b, 0, {72, 76, 79, 84, 88}, 0.06, 0.3);
                        b.echo(0.1, 0.3, 0.3);
                        return b;
                    }});
    list.push_back({"collectend", [] {
                        Buffer b(0.6);
                        bell(b, 0, 84, 0.5, 0.4);
                        bell(b, 0.05, 91, 0.45, 0.25);
                        return b;
                    }});
    list.push_back({"collision", [] {
                        Buffer b(0.2);
                        b.add(tone(Wave::Sine, 0, 0.12, 520, 0.6, 0.1, 260));
                        b.add(tone(Wave::Noise, 0, 0.04, 5000, 0.25, 0.03));
                        return b;
                    }});
    list.push_back({"convert", [] {
                        Buffer b(0.5);
                        Voice v = tone(Wave::Triangle, 0, 0.4, 300, 0.4, 0.2, 900);
                        v.vibrato = 0.8;
                        b.add(v);
                        return b;
                    }});
    for (int level = 1; level <= 6; ++level) {
        // Static, because the list keeps the pointers after this loop is over. The lambda copies
        // level for the same reason: it runs later, from main.
        static const char* names[] = {"crush1", "crush2", "crush3", "crush4", "crush5", "crush6"};
        list.push_back({names[level - 1], [level] { return crush(level); }});
    }
    list.push_back({"dropcoin", [] {
                        Buffer b(1.2);
                        for (int i = 0; i < 10; ++i) {
                            // The small extra shift makes the coins fall unevenly without random
                            // numbers: 0, 0.103, 0.206, then 0.27 s. The remainders below scatter
                            // the pitches in the same repeatable way, the first three square notes
                            // being 88, 93 and 91.
                            double t = i * 0.09 + (i % 3) * 0.013;
                            b.add(tone(Wave::Square, t, 0.07, noteHz(88 + (i * 5) % 7), 0.12, 0.06));
                            b.add(tone(Wave::Sine, t, 0.15, noteHz(100 + (i * 3) % 5), 0.15, 0.12));
                        }
                        return b;
                    }});
    list.push_back({"ev_button_click", [] {
                        Buffer b(0.08);
                        b.add(tone(Wave::Sine, 0, 0.06, 1400, 0.6, 0.05, 700));
                        return b;
                    }});
    list.push_back({"fail", [] {
                        Buffer b(1.3);
                        std::vector<int> notes{67, 66, 65, 62};
                        for (size_t i = 0; i < notes.size(); ++i) {
                            Voice v =
                                tone(Wave::Saw, i * 0.25, i == 3 ? 0.8 : 0.24, noteHz(notes[i]), 0.25, 0.1);
                            v.vibrato = i == 3 ? 0.4 : 0;
                            b.add(v);
                        }
                        b.lowPass(2500);
                        return b;
                    }});
    list.push_back({"gamestart", [] {
                        Buffer b(1.0);
                        arpeggio(b, 0, {60, 64, 67, 72}, 0.1, 0.3);
                        bell(b, 0.4, 79, 0.6, 0.35);
                        b.echo(0.12, 0.3, 0.3);
                        return b;
                    }});
    list.push_back({"laser", [] {
                        Buffer b(0.6);
                        // The sweep is even in pitch rather than in Hz, so halfway through it
                        // passes 600 Hz, not 1000. The vibrato swings it by up to 1.5 semitones
                        // around that line.
                        Voice v = tone(Wave::Saw, 0, 0.5, 1800, 0.35, 0.3, 200);
                        v.vibrato = 1.5;
                        b.add(v);
                        b.lowPass(5000);
                        return b;
                    }});
    list.push_back({"levelup", [] {
                        Buffer b(1.4);
                        arpeggio(b, 0, {60, 64, 67, 72, 76, 79, 84}, 0.08, 0.28);
                        bell(b, 0.6, 84, 0.8, 0.3);
                        b.echo(0.15, 0.35, 0.3);
                        return b;
                    }});
    list.push_back({"progressbar", [] {
                        Buffer b(0.5);
                        b.add(tone(Wave::Triangle, 0, 0.45, 400, 0.35, 0.1, 1200));
                        return b;
                    }});
    list.push_back({"rollback", [] {
                        Buffer b(0.7);
                        Voice v = tone(Wave::Triangle, 0, 0.6, 900, 0.4, 0.2, 220);
                        v.vibrato = 0.6;
                        b.add(v);
                        b.echo(0.08, 0.3, 0.3);
                        return b;
                    }});
    list.push_back({"shoot", [] {
                        Buffer b(0.2);
                        b.add(tone(Wave::Noise, 0, 0.08, 8000, 0.3, 0.07));
                        b.add(tone(Wave::Sine, 0, 0.15, 700, 0.5, 0.12, 1500));
                        return b;
                    }});
    list.push_back({"skillupgrade", [] {
                        Buffer b(0.8);
                        arpeggio(b, 0, {67, 71, 74, 79, 83}, 0.06, 0.3);
                        b.add(tone(Wave::Noise, 0, 0.4, 12000, 0.05, 0.3));
                        return b;
                    }});
    list.push_back({"slot", [] {
                        // A short ratchet that loops cleanly (played looped at double pitch).
                        Buffer b(0.4, true);
                        // Four clicks 0.1 s apart fill the 0.4 s exactly, so the pause across the
                        // loop point equals the others. Changing the count or the spacing means
                        // changing the buffer length with it.
                        for (int i = 0; i < 4; ++i) {
                            b.add(tone(Wave::Square, i * 0.1, 0.03, 900, 0.2, 0.02));
                            b.add(tone(Wave::Noise, i * 0.1, 0.02, 6000, 0.1, 0.015));
                        }
                        return b;
                    }});
    list.push_back({"slotend", [] {
                        Buffer b(0.7);
                        b.add(tone(Wave::Square, 0, 0.05, 600, 0.25, 0.03));
                        bell(b, 0.06, 79, 0.55, 0.35);
                        return b;
                    }});
    list.push_back({"slowdown", [] {
                        Buffer b(1.0);
                        Voice v = tone(Wave::Sine, 0, 0.9, 880, 0.45, 0.3, 180);
                        v.vibrato = 0.3;
                        b.add(v);
                        b.echo(0.18, 0.4, 0.35);
                        return b;
                    }});
    list.push_back({"star01", [] {
                        Buffer b(0.7);
                        bell(b, 0, 76, 0.6, 0.4);
                        return b;
                    }});
    list.push_back({"star02", [] {
                        Buffer b(0.7);
                        bell(b, 0, 79, 0.6, 0.4);
                        return b;
                    }});
    list.push_back({"star03", [] {
                        Buffer b(0.9);
                        bell(b, 0, 84, 0.8, 0.4);
                        bell(b, 0.08, 88, 0.7, 0.2);
                        return b;
                    }});
    list.push_back({"switchball", [] {
                        Buffer b(0.18);
                        b.add(tone(Wave::Triangle, 0, 0.07, 600, 0.4, 0.05, 900));
                        // Starts when the first chirp ends and at the pitch it reached, so the two
                        // sound like one rise and fall.
                        b.add(tone(Wave::Triangle, 0.07, 0.08, 900, 0.4, 0.06, 600));
                        return b;
                    }});
    list.push_back({"uselove", [] {
                        Buffer b(0.5);
                        bell(b, 0, 72, 0.4, 0.35);
                        bell(b, 0.1, 67, 0.35, 0.3);
                        return b;
                    }});
    list.push_back({"wineffect", [] {
                        Buffer b(1.6);
                        arpeggio(b, 0, {72, 76, 79, 84}, 0.1, 0.3);
                        arpeggio(b, 0.45, {74, 77, 81, 86}, 0.1, 0.3);
                        bell(b, 0.9, 88, 0.7, 0.35);
                        b.echo(0.13, 0.35, 0.3);
                        return b;
                    }});
    return list;
}

// Starts lame and returns at once with its process id, or -1 if it could not be started; the
// caller has to wait for it. No shell is involved, so spaces in the file names need no quoting.
pid_t startEncoder(const std::string& wav, const std::string& mp3) {
    std::vector<std::string> args{"lame", "--quiet", "-m", "m", "-b", "96", wav, mp3};
    std::vector<char*> argv;
    // The pointers refer to the strings in args, which therefore must not change until the spawn
    // call has returned. The list has to end with a null pointer.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "lame", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "--wav") != 0)) {
        std::fprintf(stderr, "usage: soundgen OUTPUT_DIR [--wav]\n");
        return 1;
    }
    std::filesystem::path out = argv[1];
    bool keepWav = argc == 3;
    std::error_code error;
    // The result is not looked at here: if the folder could not be made, writeWav fails for each
    // sound and those failures are counted.
    std::filesystem::create_directories(out, error);

    int failures = 0;
    std::vector<std::pair<pid_t, std::string>> encoders;
    std::vector<std::string> wavs;
    for (const Sound& sound : sounds()) {
        Buffer buffer = sound.make();
        // Brings sounds of very different loudness to the same peak and leaves headroom for the
        // encoder, whose output can overshoot the input.
        buffer.normalize(0.85);
        std::string wav = (out / (std::string(sound.name) + ".wav")).string();
        std::string mp3 = (out / (std::string(sound.name) + ".mp3")).string();
        if (!buffer.writeWav(wav)) {
            ++failures;
            continue;
        }
        // Noted before the encoder starts, so the WAV is also removed when lame cannot be started.
        wavs.push_back(wav);
        pid_t pid = startEncoder(wav, mp3);
        if (pid < 0) {
            std::fprintf(stderr, "soundgen: %s: cannot start lame\n", mp3.c_str());
            ++failures;
            continue;
        }
        encoders.emplace_back(pid, mp3);
    }
    // The encoders run side by side while later sounds are still being rendered, and are collected
    // here. A killed encoder counts as failed, as does a nonzero exit status. The WAV files may go
    // only after this loop, since lame reads them until it ends.
    for (const auto& [pid, mp3] : encoders) {
        int status = 0;
        if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "soundgen: %s: lame failed\n", mp3.c_str());
            ++failures;
        }
    }
    if (!keepWav)
        for (const std::string& wav : wavs) std::filesystem::remove(wav, error);
    return failures == 0 ? 0 : 2;
}
