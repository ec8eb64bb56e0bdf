/*
 * Reads sound recipes from parsed data and renders them to mono samples. SoundRecipe::parse checks
 * the values first; it refuses frequencies of 0 or below, for instance, which the glides in
 * renderNote could not use. synthesise then sends each layer, or each note of a track, to
 * renderNote, which runs oscillators, filter and envelope and adds the result to one shared
 * buffer. Echo and scaling to the peak follow once all layers are in. Noise seeds come from fixed
 * numbers, so a recipe gives the same noise at each run.
 */
#include "engine/audio/sound_recipe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

namespace hb {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kMaxLength = 120;  // seconds: a longer recipe is surely a typing error
constexpr int kEchoTaps = 3;

// A single number fills both ends: 440 gives {440, 440}, a steady pitch, while [200, 800] sweeps.
// Vibrato and echo also read their pairs through here, as rate and depth and as delay and
// feedback.
std::pair<float, float> range(const Data& d) {
    if (d.isList()) {
        if (d.items().size() != 2) d.fail("expected one number or [from, to]");
        return {d.items()[0].asFloat(), d.items()[1].asFloat()};
    }
    float v = d.asFloat();
    return {v, v};
}

float positive(const Data& d, float lo = 0) {
    float v = d.asFloat();
    // Written as a negated comparison so that NaN, for which v >= lo is false, is refused too.
    if (!(v >= lo)) d.fail("expected a number of at least " + std::to_string(lo));
    return v;
}

Wave parseWave(const Data& d) {
    const std::string& w = d.text();
    if (w == "sine") return Wave::Sine;
    if (w == "triangle") return Wave::Triangle;
    if (w == "square") return Wave::Square;
    if (w == "saw") return Wave::Saw;
    if (w == "noise") return Wave::Noise;
    d.fail("unknown wave '" + w + "' (sine, triangle, square, saw, noise)");
}

SoundLayer parseLayer(const Data& d) {
    if (!d.isMap()) d.fail("a layer is a map");
    d.requireKeys({"wave", "freq", "glide", "gain", "at", "length", "attack", "decay", "release", "detune",
                   "vibrato", "lowpass", "highpass", "bandpass", "resonance", "notes", "step", "octave"});
    SoundLayer l;
    for (const auto& [key, v] : d.entries()) {
        if (key == "wave")
            l.wave = parseWave(v);
        else if (key == "freq") {
            std::tie(l.freqFrom, l.freqTo) = range(v);
            if (!(l.freqFrom > 0 && l.freqTo > 0)) v.fail("a frequency is above 0");
        } else if (key == "glide")
            l.glide = positive(v);
        else if (key == "gain")
            l.gain = positive(v);
        else if (key == "at")
            l.at = positive(v);
        else if (key == "length")
            l.length = positive(v);
        else if (key == "attack")
            l.attack = positive(v);
        else if (key == "decay")
            l.decay = positive(v);
        else if (key == "release")
            l.release = positive(v);
        else if (key == "detune")
            l.detune = v.asFloat();
        else if (key == "vibrato")
            std::tie(l.vibratoRate, l.vibratoDepth) = range(v);
        else if (key == "resonance")
            l.resonance = positive(v, 0.1f);
        else if (key == "notes")
            l.notes = v.text();
        else if (key == "step")
            l.step = positive(v, 0.0625f);
        else if (key == "octave")
            l.octave = v.asInt();
        else {
            // A key that no branch above took lands here, so a new key in the requireKeys list
            // needs its own branch or it is read as a bandpass. A layer has one filter: a second
            // filter key replaces the first.
            l.filter = key == "lowpass"    ? FilterMode::Lowpass
                       : key == "highpass" ? FilterMode::Highpass
                                           : FilterMode::Bandpass;
            std::tie(l.cutoffFrom, l.cutoffTo) = range(v);
            if (!(l.cutoffFrom > 0 && l.cutoffTo > 0)) v.fail("a cut-off frequency is above 0");
        }
    }
    return l;
}

// A note name such as C4, Eb3 or F#5 to its frequency; 0 when it is not one.
float noteFrequency(std::string_view s, int octaveShift) {
    // Semitones above C in the same octave. Octaves change at C, so A and B are the highest, at 9
    // and 11.
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') return 0;
    int semitone = kSemitones[s[0] - 'A'];
    size_t i = 1;
    if (s[i] == '#')
        semitone++, i++;
    else if (s[i] == 'b')
        semitone--, i++;
    if (i >= s.size()) return 0;
    int octave = 0;
    bool negative = s[i] == '-';
    if (negative) i++;
    if (i + 1 != s.size() || s[i] < '0' || s[i] > '9') return 0;
    octave = (s[i] - '0') * (negative ? -1 : 1) + octaveShift;
    // A4 gives 12 * 5 + 9 = 69, the 440 Hz reference, and C4 gives 60, about 261.6 Hz. Cb4 gives
    // 59, the same as B3, so crossing the octave needs no case of its own.
    int midi = 12 * (octave + 1) + semitone;
    return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}

std::vector<std::string> tokens(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

// A two-pole state-variable filter (trapezoidal form: stable at any cut-off).
struct Filter {
    FilterMode mode = FilterMode::None;
    // k is the damping, the inverse of resonance. ic1 and ic2 carry the filter's state from one
    // sample to the next, so each note needs a Filter of its own.
    float k = 1.414f, a1 = 0, a2 = 0, a3 = 0, ic1 = 0, ic2 = 0;
    void tune(float cutoff, float sampleRate) {
        // The tangent has its pole at half the sample rate, so the cut-off is capped below that:
        // 19845 Hz at a rate of 44100.
        float g = std::tan(3.14159265f * std::min(cutoff, sampleRate * 0.45f) / sampleRate);
        a1 = 1 / (1 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    float run(float v0) {
        float v3 = v0 - ic2;
        float v1 = a1 * ic1 + a2 * v3;
        float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        switch (mode) {
            case FilterMode::Lowpass:
                return v2;
            case FilterMode::Highpass:
                return v0 - k * v1 - v2;
            case FilterMode::Bandpass:
                return v1;
            default:
                return v0;
        }
    }
};

// Softens the corners of square and saw waves so that high notes do not alias into harshness.
float polyBlep(float t, float dt) {
    // t is the phase and dt its step per sample, so only samples next to the jump at phase 0 are
    // changed. Just after the jump the result climbs from -1 to 0, just before it from 0 to 1. At
    // phase 0 a saw of -1 thus becomes 0, the middle of the jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

struct Oscillator {
    float phase = 0;
    uint32_t noise = 0x12345678u;
    float next(Wave wave, float freq, float sampleRate) {
        float dt = freq / sampleRate;
        float out = 0;
        switch (wave) {
            case Wave::Sine:
                out = std::sin(kTwoPi * phase);
                break;
            case Wave::Triangle:
                out = 4 * std::abs(phase - 0.5f) - 1;
                break;
            case Wave::Saw:
                out = 2 * phase - 1 - polyBlep(phase, dt);
                break;
            case Wave::Square:
                // The square jumps up at phase 0 and down at 0.5, so the second correction is
                // taken half a turn on and with the opposite sign.
                out = (phase < 0.5f ? 1.0f : -1.0f) + polyBlep(phase, dt) -
                      polyBlep(std::fmod(phase + 0.5f, 1.0f), dt);
                break;
            case Wave::Noise:
                // A xorshift generator: a state of 0 would stay 0, which is why renderNote sets
                // the lowest bit of each seed.
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                out = static_cast<float>(noise) / 2147483648.0f - 1;
                break;
        }
        phase += dt;
        phase -= std::floor(phase);
        return out;
    }
};

// Adds one note of a layer into `out`, starting at sample `start` and held for `hold` samples. With
// `wrap`, samples past the end continue at the start.
void renderNote(std::vector<float>& out, bool wrap, size_t start, size_t hold, float freqFrom, float freqTo,
                const SoundLayer& l, float rate, uint32_t seed) {
    const size_t releaseSamples = static_cast<size_t>(l.release * rate);
    const size_t total = hold + releaseSamples;
    // With no glide time the pitch takes the whole hold to reach freqTo; the max keeps a hold of 0
    // from dividing by zero below.
    const float glideSamples = l.glide > 0 ? l.glide * rate : static_cast<float>(std::max<size_t>(hold, 1));
    const float attackSamples = std::max(1.0f, l.attack * rate);
    const float decayRate = l.decay > 0 ? 1 / (l.decay * rate) : 0;
    // Detune is in cents: 1200 doubles the frequency.
    const float detune = std::pow(2.0f, l.detune / 1200);
    Oscillator a, b;
    a.noise = seed | 1;
    b.noise = (seed * 2654435761u) | 1;
    b.phase = 0.37f;
    Filter filter;
    filter.mode = l.filter;
    filter.k = 1 / l.resonance;
    constexpr size_t kRetune = 32;  // samples between filter retunes during a sweep
    for (size_t i = 0; i < total; ++i) {
        size_t at = start + i;
        // Music wraps, so a release that runs past the last bar sounds at the start and carries
        // over when the clip loops; other sounds are cut at the end.
        if (at >= out.size()) {
            if (!wrap || out.empty()) break;
            at %= out.size();
        }
        float t = static_cast<float>(i);
        float env = std::min(1.0f, (t + 1) / attackSamples);
        if (decayRate > 0 && t > attackSamples) env *= std::exp(-(t - attackSamples) * decayRate);
        if (i >= hold) env *= 1 - static_cast<float>(i - hold) / std::max<size_t>(releaseSamples, 1);
        if (decayRate > 0 && env < 1e-4f) break;
        float progress = std::min(1.0f, t / glideSamples);
        // Equal times give equal ratios: from 200 to 800 Hz, halfway is 400, not 500.
        float freq = freqFrom * std::pow(freqTo / freqFrom, progress);
        if (l.vibratoDepth > 0)
            freq *= std::pow(2.0f, l.vibratoDepth / 12 * std::sin(kTwoPi * l.vibratoRate * t / rate));
        float v = a.next(l.wave, freq, rate);
        if (l.detune != 0) v = 0.5f * (v + b.next(l.wave, freq * detune, rate));
        if (filter.mode != FilterMode::None) {
            // The first sample retunes, which has to happen before run, since a1 to a3 start at 0.
            // The cut-off sweeps over the hold, whatever the glide time.
            if (i % kRetune == 0) {
                float sweep = std::min(1.0f, t / std::max<float>(static_cast<float>(hold), 1));
                filter.tune(l.cutoffFrom * std::pow(l.cutoffTo / l.cutoffFrom, sweep), rate);
            }
            v = filter.run(v);
        }
        out[at] += v * env * l.gain;
    }
}

}  // namespace

SoundRecipe SoundRecipe::parse(const Data& node) {
    if (!node.isMap()) node.fail("a sound recipe is a map");
    node.requireKeys({"length", "peak", "layers", "music", "tracks", "echo"});
    SoundRecipe r;
    if (auto* m = node.find("music")) {
        r.music_ = true;
        m->requireKeys({"bpm", "beats", "bars", "step"});
        if (auto* v = m->find("bpm")) r.bpm_ = positive(*v, 20);
        if (auto* v = m->find("beats")) r.beatsPerBar_ = std::max(1, v->asInt());
        if (auto* v = m->find("bars")) r.bars_ = std::max(1, v->asInt());
        if (auto* v = m->find("step")) r.step_ = positive(*v, 0.0625f);
    }
    if (auto* v = node.find("length")) r.length_ = positive(*v, 0.001f);
    if (auto* v = node.find("peak")) r.peak_ = std::min(1.0f, positive(*v));
    if (auto* v = node.find("echo")) {
        std::tie(r.echoDelay_, r.echoFeedback_) = range(*v);
        if (r.echoDelay_ <= 0 || r.echoFeedback_ < 0 || r.echoFeedback_ >= 1)
            v->fail("echo is [delay > 0, feedback 0..1)");
    }
    const Data* list = node.find(r.music_ ? "tracks" : "layers");
    if (!list || !list->isList())
        node.fail(r.music_ ? "music needs a list of tracks" : "a sound needs a list of layers");
    for (const Data& item : list->items()) {
        SoundLayer layer = parseLayer(item);
        if (r.music_) {
            if (layer.notes.empty()) item.fail("a track needs notes");
            for (const auto& t : tokens(layer.notes)) {
                if (t == "x" || t == "-" || t == ".") continue;
                size_t from = 0;
                // The test is <= so that a plus at the end, as in C4+, leaves an empty piece that
                // is refused as not a note.
                while (from <= t.size()) {
                    size_t plus = t.find('+', from);
                    std::string one =
                        t.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
                    if (noteFrequency(one, 0) <= 0) item.fail("not a note: '" + one + "'");
                    if (plus == std::string::npos) break;
                    from = plus + 1;
                }
            }
        }
        r.layers_.push_back(std::move(layer));
    }
    if (r.length() > kMaxLength)
        node.fail("a sound is at most " + std::to_string(int(kMaxLength)) + " seconds long");
    return r;
}

double SoundRecipe::length() const {
    // 4 bars of 4 beats at 120 bpm last 4 * 4 * 60 / 120 = 8 s; the length key has no effect on
    // music.
    return music_ ? static_cast<double>(bars_) * beatsPerBar_ * 60.0 / bpm_ : length_;
}

std::vector<float> SoundRecipe::synthesise(int sampleRate) const {
    const float rate = static_cast<float>(sampleRate);
    std::vector<float> out(static_cast<size_t>(length() * sampleRate), 0.0f);
    uint32_t seed = 0x9e3779b9u;
    for (const SoundLayer& l : layers_) {
        seed = seed * 1664525u + 1013904223u;
        if (!music_) {
            size_t start = static_cast<size_t>(l.at * rate);
            // A layer without a length holds to the end of the sound, so its release falls past
            // the end and is not heard. The start check keeps the unsigned subtraction from
            // wrapping round.
            size_t hold = l.length > 0 ? static_cast<size_t>(l.length * rate)
                                       : (start < out.size() ? out.size() - start : 0);
            renderNote(out, false, start, hold, l.freqFrom, l.freqTo, l, rate, seed);
            continue;
        }
        const auto pattern = tokens(l.notes);
        const double stepBeats = l.step > 0 ? l.step : step_;
        const double stepSamples = stepBeats * 60.0 / bpm_ * sampleRate;
        const size_t steps = static_cast<size_t>(std::llround(bars_ * beatsPerBar_ / stepBeats));
        for (size_t i = 0; i < steps; ++i) {
            const std::string& token = pattern[i % pattern.size()];
            // A dash after a note is counted into that note's hold below; one with no note before
            // it is a rest.
            if (token == "-" || token == ".") continue;
            // The pattern repeats until the steps are filled, and a note may be held across the
            // repeat but not past the last step.
            size_t held = 1;
            while (i + held < steps && pattern[(i + held) % pattern.size()] == "-") held++;
            // Multiplied out from i in double rather than summed, so rounding does not add up over
            // a long piece.
            size_t start = static_cast<size_t>(i * stepSamples);
            size_t hold = static_cast<size_t>(held * stepSamples);
            seed = seed * 1664525u + 1013904223u;
            if (token == "x") {
                renderNote(out, true, start, hold, l.freqFrom, l.freqTo, l, rate, seed);
                continue;
            }
            size_t from = 0;
            while (true) {
                size_t plus = token.find('+', from);
                float f = noteFrequency(
                    token.substr(from, plus == std::string::npos ? std::string::npos : plus - from),
                    l.octave);
                renderNote(out, true, start, hold, f, f, l, rate, seed);
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
        }
    }
    if (echoDelay_ > 0 && !out.empty()) {
        // Taps read the dry copy, so they do not echo one another: at feedback 0.5 their gains are
        // 0.5, 0.25 and 0.125.
        const std::vector<float> dry = out;
        const size_t delay = static_cast<size_t>(echoDelay_ * rate);
        float gain = 1;
        for (int tap = 1; tap <= kEchoTaps; ++tap) {
            gain *= echoFeedback_;
            size_t shift = delay * tap;
            for (size_t i = 0; i < out.size(); ++i) {
                // In music the echoes wrap to the start: with 1000 samples and a shift of 300,
                // sample 100 gets dry[800].
                if (i >= shift)
                    out[i] += gain * dry[i - shift];
                else if (music_)
                    out[i] += gain * dry[(i + out.size() - shift % out.size()) % out.size()];
            }
        }
    }
    float loudest = 0;
    for (float s : out) loudest = std::max(loudest, std::abs(s));
    // Scaling to the peak makes layer gains relative: they set the balance, not the final
    // loudness. Silence is left as it is, since it would divide by zero.
    if (loudest > 0) {
        float scale = peak_ / loudest;
        for (float& s : out) s *= scale;
    }
    return out;
}

}  // namespace hb
