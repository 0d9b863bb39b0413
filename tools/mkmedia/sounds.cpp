// Sound effects: a few square, triangle and noise voices with pitch slides and
// envelopes per effect, mixed, faded at both ends, brought to a common peak and
// written as mono 16-bit PCM WAV files.
#include "tools/mkmedia/mkmedia.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace mkmedia {

// Turns the text description of the effects into finished WAV files. The parser builds one effect
// per sound line and hangs the voice lines that follow on it; each effect then gets a buffer of
// its own, into which its voices are summed. Only when all of them are in is the buffer faded,
// measured and scaled, so a voice's volume counts relative to the others of its effect and not as
// final loudness. Bad input and failed writes are reported through fail.
double number(const std::string& text, const std::string& where) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Parsing stops at the first character that doesn't fit, so "0.5s" leaves end on the 's' and
    // is refused. Empty text needs its own test, since end then points at the terminator as well.
    if (text.empty() || *end != '\0') fail(where + ": '" + text + "' is not a number");
    return v;
}

namespace {

constexpr double kFade = 0.004;  // seconds of fade in and out

struct Effect {
    std::string name;
    double length = 0;
    double peakDb = -3;
    std::vector<Voice> voices;
};


// sounds.txt:
//   sound NAME LENGTH [peak=DB]
//   voice WAVE key=value ...   (at len from to slide vol duty attack release decay vib)
std::vector<Effect> parse(const std::string& path) {
    std::vector<Effect> effects;
    int lineNo = 0;
    for (const std::string& line : readLines(path)) {
        ++lineNo;
        const std::string where = path + ":" + std::to_string(lineNo);
        std::istringstream in(line);
        std::string word;
        if (!(in >> word) || word[0] == ';') continue;
        if (word == "sound") {
            Effect e;
            // Read as text so that number() can refuse trailing characters; a missing length
            // arrives there as an empty string.
            std::string length;
            in >> e.name >> length;
            e.length = number(length, where);
            while (in >> word) {
                if (word.rfind("peak=", 0) == 0) e.peakDb = number(word.substr(5), where);
                else fail(where + ": unknown setting '" + word + "'");
            }
            if (e.name.empty() || e.length <= 0) fail(where + ": expected 'sound NAME LENGTH'");
            effects.push_back(e);
            continue;
        }
        // A voice belongs to the latest sound line, so one must have come first.
        if (word != "voice" || effects.empty()) fail(where + ": expected 'sound' or 'voice'");
        Voice v;
        in >> v.wave;
        if (v.wave != "square" && v.wave != "triangle" && v.wave != "noise") fail(where + ": unknown wave '" + v.wave + "'");
        while (in >> word) {
            const auto eq = word.find('=');
            if (eq == std::string::npos) fail(where + ": expected key=value, got '" + word + "'");
            const std::string key = word.substr(0, eq), value = word.substr(eq + 1);
            // Settings apply in the order written: a "to" after "pitch" changes just the end of
            // the slide.
            if (key == "at") v.at = number(value, where);
            else if (key == "len") v.len = number(value, where);
            else if (key == "from") v.from = number(value, where);
            else if (key == "to") v.to = number(value, where);
            else if (key == "pitch") v.from = v.to = number(value, where);
            else if (key == "slide") {
                if (value != "exp" && value != "lin") fail(where + ": slide is exp or lin");
                v.expSlide = value == "exp";
            } else if (key == "vol") v.vol = number(value, where);
            else if (key == "duty") v.duty = number(value, where);
            else if (key == "attack") v.attack = number(value, where);
            else if (key == "release") v.release = number(value, where);
            else if (key == "decay") v.decay = number(value, where);
            else if (key == "vib") {
                // For example, 5:0.02 swings the pitch 2% either way, five times a second.
                const auto colon = value.find(':');
                if (colon == std::string::npos) fail(where + ": vib=RATE:DEPTH");
                v.vibRate = number(value.substr(0, colon), where);
                v.vibDepth = number(value.substr(colon + 1), where);
            } else fail(where + ": unknown key '" + key + "'");
        }
        // The exponential slide takes a root of to / from, which needs both above 0.
        if (v.len <= 0 || v.from <= 0 || v.to <= 0) fail(where + ": a voice needs len, from and to above 0");
        effects.back().voices.push_back(v);
    }
    return effects;
}

// WAV numbers are little-endian: 0x1234 goes out as 34 12.
void put16(std::ofstream& out, unsigned v) { out.put(char(v & 0xff)).put(char((v >> 8) & 0xff)); }
void put32(std::ofstream& out, unsigned v) { put16(out, v & 0xffff), put16(out, v >> 16); }

void writeWav(const std::string& path, const std::vector<std::int16_t>& samples) {
    std::ofstream out(path, std::ios::binary);
    if (!out) fail("cannot write " + path);
    const unsigned bytes = unsigned(samples.size() * 2);
    out.write("RIFF", 4);
    // Counts what follows this field: 4 bytes of "WAVE", 24 of format chunk, 8 of data header,
    // then the samples.
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kSoundRate);
    put32(out, kSoundRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, bytes);
    for (std::int16_t s : samples) put16(out, unsigned(std::uint16_t(s)));
    if (!out) fail("cannot write " + path);
}

}  // namespace

// Adds to what the mix already holds, so voices may overlap. Whatever runs past the end of the mix
// is cut off.
void addVoice(std::vector<double>& mix, const Voice& v) {
    const int start = int(std::lround(v.at * kSoundRate));
    const int count = int(std::lround(v.len * kSoundRate));
    // The step that, taken count times, leads from v.from to v.to: one octave up over 1000 samples
    // multiplies by 2^(1/1000) each time.
    const double ratio = v.expSlide ? std::pow(v.to / v.from, 1.0 / count) : 1.0;
    const double delta = v.expSlide ? 0.0 : (v.to - v.from) / count;
    // Decay is a rate per second: with 5, the level is down to about 0.37 after 0.2 seconds.
    const double decayStep = std::exp(-v.decay / kSoundRate);
    double freq = v.from, phase = 0, lfo = 0, level = 1;
    unsigned lfsr = 0x4a5du;  // fixed seed: the same noise every run
    double noise = 1;
    for (int i = 0; i < count && start + i < int(mix.size()); ++i) {
        const double t = double(i) / kSoundRate, left = double(count - i) / kSoundRate;
        // Triangle-shaped vibrato, -1..1.
        const double wobble = v.vibRate > 0 ? (lfo < 0.5 ? 4 * lfo - 1 : 3 - 4 * lfo) : 0;
        // Vibrato bends a copy of the frequency, so the slide underneath still arrives where it
        // should.
        const double f = freq * (1 + v.vibDepth * wobble);
        double s = 0;
        if (v.wave == "square") {
            // Duty is the share of each cycle spent high: 0.25 gives a quarter at 1 and the rest
            // at -1.
            s = phase < v.duty ? 1 : -1;
        } else if (v.wave == "triangle") {
            s = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
        } else {
            s = noise;
        }
        // Summing phase step by step keeps the wave unbroken while the frequency changes;
        // computing it from t would make it jump.
        phase += f / kSoundRate;
        // Noise takes a new value once per cycle, so its frequency sets how coarse it sounds.
        while (phase >= 1) {
            phase -= 1;
            if (v.wave == "noise") {
                // 15-bit linear feedback shift register, as old sound chips did it.
                const unsigned bit = (lfsr ^ (lfsr >> 1)) & 1u;
                // From the seed 0x4a5d the first step feeds in a 1, giving 0x652e, whose low bit 0
                // makes the noise -1. A state of 0 would stay 0 for good, so the seed must not be
                // 0.
                lfsr = (lfsr >> 1) | (bit << 14);
                noise = (lfsr & 1u) ? 1 : -1;
            }
        }
        lfo += v.vibRate / kSoundRate;
        if (lfo >= 1) lfo -= 1;
        // Decay, attack and release multiply, so they may overlap in a short voice.
        double env = level;
        if (v.attack > 0 && t < v.attack) env *= t / v.attack;
        if (v.release > 0 && left < v.release) env *= left / v.release;
        mix[start + i] += s * env * v.vol;
        level *= decayStep;
        if (v.expSlide) freq *= ratio;
        else freq += delta;
    }
}

void makeSounds(const std::string& srcPath, const std::string& sfxDir) {
    for (const Effect& e : parse(srcPath)) {
        // The sound line alone sets the length; stretches without a voice stay silent.
        std::vector<double> mix(std::size_t(std::lround(e.length * kSoundRate)), 0.0);
        for (const Voice& v : e.voices) addVoice(mix, v);
        const int fade = int(kFade * kSoundRate);
        for (int i = 0; i < fade && i < int(mix.size()); ++i) {
            // The first and last samples become exactly 0, which avoids clicks. This comes before
            // the peak is measured, as it may lower the peak.
            mix[i] *= double(i) / fade;
            mix[mix.size() - 1 - i] *= double(i) / fade;
        }
        double peak = 0;
        for (double s : mix) peak = std::max(peak, std::fabs(s));
        // A silent mix would make the gain below a division by zero.
        if (peak == 0) fail("sound '" + e.name + "' is silent");
        // At -3 dB the factor is about 0.708, so the loudest sample lands at 23197; at 0 dB it
        // reaches 32767, the 16-bit maximum.
        const double gain = std::pow(10.0, e.peakDb / 20) * 32767 / peak;
        std::vector<std::int16_t> samples;
        samples.reserve(mix.size());
        for (double s : mix) samples.push_back(std::int16_t(std::lround(s * gain)));
        writeWav(sfxDir + "/" + e.name + ".wav", samples);
    }
}

}  // namespace mkmedia
