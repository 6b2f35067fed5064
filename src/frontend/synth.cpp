/*
 * Turns a clip name into 16-bit samples by adding waves and noise into one buffer of doubles.
 * SynthesizeClip hands a Writer an empty buffer, and Compose matches the name and calls Tone,
 * Burst and Chatter, or Music for the background loops. Layers may overlap and sum past 1.0, so
 * the level is settled only at the end, from the peak of the whole buffer. SynthHasRecipe runs the
 * same Compose on a scratch buffer, so the known names are listed in one place.
 */
#include "frontend/synth.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTau = 6.283185307179586;

// A tiny deterministic noise source, so every start makes the same sounds.
struct Noise {
    // Xorshift state: it must not be zero, since shifts and xors of zero give zero and the noise
    // would stick at -1.0.
    uint32_t s = 0x12345678u;
    double Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<double>(s) / 2147483648.0 - 1.0;
    }
};

// Mixes sounds into a buffer it does not own, so the caller's vector must outlive it. Each Writer
// has its own Noise with the fixed seed, so a clip does not depend on those made before it.
class Writer {
  public:
    Writer(std::vector<double>& buf, int rate) : buf_(buf), rate_(rate) {}

    // A tone sliding from f0 to f1 Hz, with attack and exponential decay.
    void Tone(double start, double length, double f0, double f1, double gain, int shape = 0,
              double decay = 6.0) {
        size_t a = static_cast<size_t>(start * rate_), n = static_cast<size_t>(length * rate_);
        // Times are in seconds: at 22050 Hz a start of 0.5 gives a = 11025. A length under one
        // sample gives n = 0, and the loop that divides by n does not run.
        Grow(a + n);
        double phase = 0;
        for (size_t i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / rate_;
            double k = static_cast<double>(i) / static_cast<double>(n);
            double f = f0 + (f1 - f0) * k;
            // The phase is summed sample by sample because f moves; computing it as f times t
            // would slide past f1.
            phase += kTau * f / rate_;
            double v;
            switch (shape) {
                case 1:
                    v = std::sin(phase) >= 0 ? 0.6 : -0.6;
                    break;  // square
                case 2:
                    // Cycles less the nearest whole number give -0.5 to 0.5, doubled to fill -1 to
                    // 1: at 1.25 cycles v is 0.5.
                    v = 2.0 * (phase / kTau - std::floor(phase / kTau + 0.5));
                    break;  // saw
                default:
                    v = std::sin(phase);
            }
            // A 4 ms attack softens the click at the start. The decay follows k, the share of the
            // tone played, not seconds: decay 6 ends near 0.0025 of full level at any length,
            // decay 2 near 0.135.
            double env = std::min(1.0, t / 0.004) * std::exp(-decay * k);
            buf_[a + i] += v * env * gain;
        }
    }
    // A noise burst, optionally low-passed, with decay.
    void Burst(double start, double length, double gain, double smooth = 0.0, double decay = 5.0) {
        size_t a = static_cast<size_t>(start * rate_), n = static_cast<size_t>(length * rate_);
        Grow(a + n);
        double lp = 0;
        for (size_t i = 0; i < n; ++i) {
            double k = static_cast<double>(i) / static_cast<double>(n);
            // One-pole low-pass: smooth 0 passes the raw noise, 0.85 keeps 85% of the last value
            // and sounds duller.
            lp = lp * smooth + noise_.Next() * (1.0 - smooth);
            buf_[a + i] +=
                lp * std::exp(-decay * k) * gain * std::min(1.0, static_cast<double>(i) / 40.0);
        }
    }
    // Several quick tones as a little voice-like radio chirp.
    void Chatter(double start, int syllables, double base, double gain) {
        for (int s = 0; s < syllables; ++s) {
            // The pitch hops about instead of climbing: syllables 0 to 3 get 1.0, 1.3, 1.6 and
            // 1.15 times base.
            double f = base * (1.0 + 0.15 * ((s * 7) % 5));
            Tone(start + s * 0.09, 0.08, f, f * 0.92, gain, 1, 3.0);
        }
        Burst(start, syllables * 0.09, gain * 0.15, 0.3, 1.0);
    }

  private:
    void Grow(size_t n) {
        // Grows only, and with silence: a later layer that ends sooner must not cut off what is
        // already mixed.
        if (buf_.size() < n) buf_.resize(n, 0.0);
    }
    std::vector<double>& buf_;
    int rate_;
    Noise noise_;
};

// A loop of a few bars: bass, a simple arpeggio and a snare on the off beat.
void Music(Writer& w, double bpm, const std::vector<int>& chord, double root, double gain) {
    const double beat = 60.0 / bpm;
    const int bars = 4;
    for (int bar = 0; bar < bars; ++bar) {
        // chord holds semitones above root, one entry per bar: 7 gives 2^(7/12), about 1.498 times
        // root. It must not be empty, as its size is the divisor.
        double r = root * std::pow(2.0, chord[static_cast<size_t>(bar) % chord.size()] / 12.0);
        for (int b = 0; b < 4; ++b) {
            double t = (bar * 4 + b) * beat;
            w.Tone(t, beat * 0.9, r / 2, r / 2, gain * 0.9, 2, 2.0);
            // Root, major third, fifth and octave; the off-beat note below takes the entry two
            // places on.
            static const double kArp[4] = {1.0, 1.2599, 1.4983, 2.0};
            w.Tone(t, beat * 0.45, r * kArp[b], r * kArp[b], gain * 0.35, 0, 4.0);
            w.Tone(t + beat * 0.5, beat * 0.45, r * kArp[(b + 2) % 4], r * kArp[(b + 2) % 4],
                   gain * 0.25, 0, 4.0);
            if (b % 2 == 1) w.Burst(t, beat * 0.3, gain * 0.35, 0.2, 8.0);
            w.Tone(t, 0.08, 90, 40, gain * 0.8, 0, 6.0);  // kick
        }
    }
}
}  // namespace

namespace {
// Writes the recipe of a clip; false for a name with none.
bool Compose(Writer& w, std::string_view name) {
    if (name == "button_click") {
        w.Tone(0, 0.04, 1800, 1200, 0.6, 0, 10);
    } else if (name == "hit_brick") {
        w.Tone(0, 0.05, 700, 500, 0.5, 1, 9);
    } else if (name == "critical") {
        w.Tone(0, 0.12, 1400, 2400, 0.5, 1, 5);
    } else if (name == "heal") {
        w.Tone(0, 0.25, 600, 900, 0.4, 0, 3);
        w.Tone(0.08, 0.25, 900, 1200, 0.3, 0, 3);
    } else if (name == "shield") {
        w.Tone(0, 0.15, 2200, 1800, 0.35, 0, 6);
        w.Burst(0, 0.1, 0.2, 0.0, 8);
    } else if (name == "explosion" || name == "trait_explosion" || name == "explosion_bullet") {
        double len = name == "explosion" ? 0.6 : 0.4;
        w.Burst(0, len, 0.9, 0.85, 4);
        w.Tone(0, len, 120, 40, 0.6, 0, 4);
    } else if (name == "air_strike") {
        w.Tone(0, 0.7, 1600, 300, 0.35, 2, 1.5);
        w.Burst(0.6, 0.8, 0.9, 0.88, 3);
    } else if (name == "emp") {
        w.Tone(0, 0.8, 80, 1600, 0.4, 1, 2);
        w.Burst(0.2, 0.6, 0.3, 0.5, 3);
    } else if (name == "maelstorm") {
        for (int i = 0; i < 4; ++i) w.Tone(i * 0.08, 0.2, 400 + i * 120, 200, 0.3, 0, 4);
    } else if (name == "strengthen_bullet") {
        w.Tone(0, 0.08, 1000, 1600, 0.4, 1, 6);
    } else if (name == "strengthen") {
        w.Tone(0, 0.4, 300, 1200, 0.4, 2, 2);
    } else if (name == "get_jewel") {
        w.Tone(0, 0.1, 1568, 1568, 0.4, 0, 4);
        w.Tone(0.07, 0.18, 2093, 2093, 0.4, 0, 4);
    } else if (name == "sound_win" || name == "mission_complete") {
        const double notes[] = {523.25, 659.25, 783.99, 1046.5};
        for (int i = 0; i < 4; ++i) w.Tone(i * 0.1, 0.3, notes[i], notes[i], 0.35, 0, 3);
    } else if (name == "abort_mission" || name == "negative" || name == "out_of_ammo") {
        w.Tone(0, 0.18, 330, 300, 0.45, 1, 2);
        w.Tone(0.2, 0.3, 247, 220, 0.45, 1, 2);
    } else if (name == "merge_1" || name == "merge_2" || name == "merge_3") {
        double base = name == "merge_1" ? 660 : (name == "merge_2" ? 740 : 830);
        w.Tone(0, 0.12, base, base * 1.5, 0.45, 0, 4);
        w.Tone(0.09, 0.2, base * 1.5, base * 2, 0.35, 0, 4);
    } else if (name == "reload") {
        w.Burst(0, 0.04, 0.6, 0.0, 10);
        w.Burst(0.12, 0.05, 0.7, 0.0, 10);
        w.Tone(0.12, 0.05, 900, 700, 0.3, 1, 8);
    } else if (name == "air_supply" || name == "mobilization") {
        w.Tone(0, 0.2, 392, 392, 0.4, 2, 2);
        w.Tone(0.2, 0.2, 523, 523, 0.4, 2, 2);
        w.Tone(0.4, 0.4, 659, 659, 0.4, 2, 2);
    } else if (name == "yes_sir" || name == "roger_that" || name == "copy_that" ||
               name == "in_position" || name == "gogogo" || name == "lock_and_load_1" ||
               name == "lock_and_load_2" || name == "incoming_1" || name == "incoming_2" ||
               name == "air_strike_radio" || name == "strengthen_radio") {
        // The name's length sets the voice: yes_sir (7) gives 7 % 3 + 2 = 3 syllables from 180 Hz,
        // copy_that (9) gives 2 from 230 Hz.
        int syllables = static_cast<int>(name.size() % 3) + 2;
        double base = 180 + static_cast<double>(name.size() % 7) * 25;
        w.Chatter(0, syllables, base, 0.35);
    } else if (name == "bgm_lobby") {
        Music(w, 96, {0, 5, 7, 5}, 220, 0.22);
    } else if (name == "bgm_battle") {
        Music(w, 132, {0, 0, 3, 5}, 196, 0.22);
    } else if (name == "bgm_boss") {
        Music(w, 144, {0, 1, 0, 6}, 174.61, 0.24);
    } else {
        return false;
    }
    return true;
}
}  // namespace

bool SynthHasRecipe(std::string_view name) {
    std::vector<double> scratch;
    Writer w(scratch, 100);  // a low rate: only the answer counts
    return Compose(w, name);
}

SynthClip SynthesizeClip(std::string_view name, int rate) {
    std::vector<double> buf;
    Writer w(buf, rate);
    // Compose writes nothing when it returns false, so the blip is the whole clip.
    if (!Compose(w, name)) w.Tone(0, 0.08, 880, 880, 0.3, 0, 5);

    SynthClip clip;
    clip.name = std::string(name);
    clip.sampleRate = rate;
    double peak = 1e-9;
    for (double v : buf) peak = std::max(peak, std::fabs(v));
    // Only loud clips are scaled: a peak of 1.9 gives 0.5, a peak of 0.4 is kept. No sample then
    // passes 0.95 * 32767, about 31129, so the cast to int16_t cannot overflow.
    const double scale = peak > 0.95 ? 0.95 / peak : 1.0;  // never clip
    clip.samples.reserve(buf.size());
    for (double v : buf)
        clip.samples.push_back(static_cast<int16_t>(std::lround(v * scale * 32767.0)));
    return clip;
}
