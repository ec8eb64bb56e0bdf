// Sounds and music made from small recipes instead of recorded files.
//
// An effect is a few layers, each an oscillator (sine, triangle, square, saw, noise) with a pitch
// that may glide, an envelope (attack, exponential decay, release) and an optional filter:
//
//     Menu Button:
//       length: 0.09
//       layers:
//         - {wave: sine, freq: [1500, 900], decay: 0.03, gain: 0.6}
//
// Music is tracks of notes over a tempo; a track's `notes` are tokens, one a step: a note ("C4",
// "Eb3", "F#5", chords as "C4+E4+G4"), "x" (the track's own pitch, for drums), "-" (hold the previous
// note) or "." (rest). A pattern shorter than the loop repeats. Notes that ring past the end of the
// loop wrap to its start, so the loop joins without a click:
//
//     Main Menu:
//       music: {bpm: 100, bars: 4}
//       tracks:
//         - {wave: triangle, decay: 0.4, notes: "C4 E4 G4 E4 A3 C4 E4 C4"}
#pragma once

#include <string>
#include <vector>

#include "engine/core/data.h"

namespace hb {

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class FilterMode { None, Lowpass, Highpass, Bandpass };

struct SoundLayer {
    Wave wave = Wave::Sine;
    float freqFrom = 440, freqTo = 440;
    float glide = 0;  // seconds to reach freqTo; 0: over the whole layer
    float gain = 1;
    float at = 0;      // start in seconds (effects)
    float length = 0;  // seconds; 0: to the end of the sound (effects)
    float attack = 0.002f;
    float decay = 0;  // time constant of the exponential fall in seconds; 0: none
    float release = 0.02f;
    float detune = 0;                         // cents: a second oscillator this far apart thickens the tone
    float vibratoRate = 0, vibratoDepth = 0;  // Hz and semitones
    FilterMode filter = FilterMode::None;
    float cutoffFrom = 1000, cutoffTo = 1000;
    float resonance = 0.707f;
    // Music only.
    std::string notes;
    float step = 0;  // beats per token; 0: the music's step
    int octave = 0;
};

class SoundRecipe {
  public:
    // Throws DataError (file and line) on an unknown key or a bad value.
    static SoundRecipe parse(const Data& node);

    // Seconds.
    double length() const;
    // Mono samples at `sampleRate`, peak-normalised to the recipe's `peak`.
    std::vector<float> synthesise(int sampleRate) const;

  private:
    bool music_ = false;
    float length_ = 0.5f;
    float peak_ = 0.8f;
    float bpm_ = 120;
    int beatsPerBar_ = 4;
    int bars_ = 4;
    float step_ = 0.5f;
    float echoDelay_ = 0, echoFeedback_ = 0;
    std::vector<SoundLayer> layers_;
};

}  // namespace hb
