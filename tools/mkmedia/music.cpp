// The music: text scores (media/src/music/NAME.txt, the format in docs/MUSIC.md)
// played by the effects' voices and written as mono Ogg Vorbis files.
#include "tools/mkmedia/mkmedia.h"

#include <SFML/Audio/OutputSoundFile.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace mkmedia {

namespace {

// SFML's Ogg writer numbers its stream with std::rand(): the same number for
// every piece keeps the files the same from run to run.
constexpr unsigned kOggSeed = 1;
// readInstrument raises any smaller attack or release to this value, so even attack=0 still ramps
// in over 0.002 seconds.
constexpr double kShortest = 0.002;  // seconds: the least attack and release of a note (no clicks)
constexpr double kEndFade = 0.004;   // seconds faded at both ends of a piece that does not loop

// One instrument line of a score. It takes one of three forms: a tune whose notes give the pitch,
// a drum when hit is above 0, or an echo when copy is set, which has no part and borrows the notes
// of the instrument it names.
struct Instrument {
    std::string name;
    Voice voice;          // wave, volume, duty, envelope, vibrato; pitch and length come from the notes
    double gate = 0.9;    // the part of a note's length that sounds
    double hit = 0;       // a drum: each hit sounds this long at the voice's own pitch (seconds)
    std::string copy;     // an echo: plays this instrument's part ...
    int shift = 0;        // ... this many semitones higher ...
    double delay = 0;     // ... this many beats later
    std::string where;    // the line that made it
};

// Times stay in beats until addPart turns them into seconds, so the tempo line may stand anywhere
// in the score, even after the parts.
struct Note {
    double beat = 0, beats = 0;  // start and length in beats
    double hz = 0;               // 0: a drum hit
};

// The notes of one instrument, gathered from every part line that names it. The three group
// vectors form one stack, pushed at '[' and popped at ']*' together, so their sizes must stay
// equal.
struct Part {
    std::vector<Note> notes;
    double beats = 0;            // where the next note starts
    std::string where;           // the line the part starts on
    std::vector<std::vector<Note>> groups;  // open repeat groups: notes before each '['
    std::vector<double> groupStart;
    std::vector<std::string> groupWhere;
};

struct Score {
    std::string path;
    // 0 means no tempo line has been read yet; parse refuses a score that still has it at the end.
    double tempo = 0;  // beats a minute
    // Bar lines are checked against the value read so far, so a bar line setting this must stand
    // above the parts it governs.
    int bar = 4;       // beats a bar
    bool loop = false;
    double peakDb = -12;
    double beats = 0;  // the piece's length: its longest part
    std::vector<Instrument> instruments;
    std::map<std::string, Part> parts;
};

// A stream prints 4 beats as "4", where std::to_string would give "4.000000" in the error
// messages.
std::string beatsText(double beats) {
    std::ostringstream out;
    out << beats;
    return out.str();
}

// The pointer leads into score.instruments, so it holds only until the next instrument is pushed.
const Instrument* findInstrument(const Score& score, const std::string& name) {
    for (const Instrument& i : score.instruments)
        if (i.name == name) return &i;
    return nullptr;
}

// "1", "1/2", "0.75": a length in beats, above 0.
double beatsOf(const std::string& text, const std::string& where) {
    const auto slash = text.find('/');
    const double v = slash == std::string::npos ? number(text, where)
                                                : number(text.substr(0, slash), where) / number(text.substr(slash + 1), where);
    // Written as !(v > 0) so that the NaN from "0/0" fails too; the isfinite test catches "1/0".
    if (!(v > 0) || !std::isfinite(v)) fail(where + ": the length '" + text + "' is not above 0");
    return v;
}

// "C4", "F#3", "Bb5": equal temperament, A4 = 440 Hz.
double pitchOf(const std::string& text, const std::string& where) {
    // Indexed by letter minus 'A'. Octave numbers change at C, not at A, so A and B are the
    // highest steps of their octave: 9 and 11 semitones above its C.
    static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (text.empty() || text[0] < 'A' || text[0] > 'G') fail(where + ": '" + text + "' is not a note (C4, F#3, Bb5, r, x)");
    int semitone = kSteps[text[0] - 'A'];
    std::size_t at = 1;
    // The index moves past the sharp or flat only when there is one, so it points at the octave
    // digit either way.
    if (at < text.size() && (text[at] == '#' || text[at] == 'b')) semitone += text[at++] == '#' ? 1 : -1;
    // Exactly one character, the octave 0 to 8, must be left. The size test comes first, so "F#"
    // fails there and text[at] is not read past the note.
    if (at + 1 != text.size() || text[at] < '0' || text[at] > '8')
        fail(where + ": '" + text + "' is not a note (C4, F#3, Bb5, r, x)");
    // The MIDI number, where A4 is 69: 12 * (4 + 1) + 9. Bb5 gives 12 * (5 + 1) + 11 - 1 = 82,
    // which is 13 semitones above A4 and so about 932.3 Hz.
    const int midi = 12 * (text[at] - '0' + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Reads the rest of an instrument line; parse has already taken the first word from the stream.
// The instrument joins the score only after every check has passed.
void readInstrument(Score& score, std::istringstream& in, const std::string& where) {
    Instrument inst;
    inst.where = where;
    std::string word;
    in >> inst.name >> inst.voice.wave;
    if (inst.name.empty()) fail(where + ": expected 'instrument NAME WAVE key=value ...'");
    if (findInstrument(score, inst.name)) fail(where + ": instrument '" + inst.name + "' is already defined");
    if (inst.voice.wave != "square" && inst.voice.wave != "triangle" && inst.voice.wave != "noise")
        fail(where + ": unknown wave '" + inst.voice.wave + "' (square, triangle or noise)");
    // Starting values for music, set before the keys are read so that any key on the line
    // overrides them.
    inst.voice.vol = 0.5;
    inst.voice.attack = 0.005;
    inst.voice.release = 0.03;
    while (in >> word) {
        const auto eq = word.find('=');
        if (eq == std::string::npos) fail(where + ": expected key=value, got '" + word + "'");
        const std::string key = word.substr(0, eq), value = word.substr(eq + 1);
        Voice& v = inst.voice;
        if (key == "vol") v.vol = number(value, where);
        else if (key == "duty") v.duty = number(value, where);
        else if (key == "attack") v.attack = number(value, where);
        else if (key == "release") v.release = number(value, where);
        else if (key == "decay") v.decay = number(value, where);
        else if (key == "gate") inst.gate = number(value, where);
        else if (key == "hit") inst.hit = number(value, where);
        else if (key == "from") v.from = number(value, where);
        else if (key == "to") v.to = number(value, where);
        else if (key == "pitch") v.from = v.to = number(value, where);
        else if (key == "copy") inst.copy = value;
        else if (key == "shift") inst.shift = int(number(value, where));
        else if (key == "delay") inst.delay = beatsOf(value, where);
        else if (key == "vib") {
            // For example, vib=5:0.01 wavers five times a second by 0.01 of the pitch.
            const auto colon = value.find(':');
            if (colon == std::string::npos) fail(where + ": vib=RATE:DEPTH");
            v.vibRate = number(value.substr(0, colon), where);
            v.vibDepth = number(value.substr(colon + 1), where);
        } else fail(where + ": unknown key '" + key + "'");
    }
    if (inst.voice.vol < 0 || inst.voice.vol > 1) fail(where + ": vol is from 0 to 1");
    if (inst.gate <= 0 || inst.gate > 1) fail(where + ": gate is above 0 and at most 1");
    if (inst.hit < 0 || inst.voice.from <= 0 || inst.voice.to <= 0) fail(where + ": hit, from and to must be above 0");
    inst.voice.attack = std::max(inst.voice.attack, kShortest);
    inst.voice.release = std::max(inst.voice.release, kShortest);
    if (!inst.copy.empty()) {
        // The new instrument is not in the list yet, so an echo can name neither itself nor a
        // later one, and no circle of copies can arise.
        const Instrument* source = findInstrument(score, inst.copy);
        if (!source) fail(where + ": copy=" + inst.copy + " names no instrument defined above");
        // render looks up the part under the copied name, and an echo has no part there to find.
        if (!source->copy.empty()) fail(where + ": an echo cannot copy another echo");
        if (source->hit > 0) fail(where + ": an echo copies a tune, not a drum");
    }
    // Pushing may move the whole vector, so the source pointer must not be used after this.
    score.instruments.push_back(inst);
}

// Appends one part line to the part of that name. Its position and open groups live in the score,
// so a later line carries on where this one stops and a '[' may be closed on another line.
void readPart(Score& score, std::istringstream& in, const std::string& where) {
    std::string name, token;
    in >> name;
    const Instrument* inst = findInstrument(score, name);
    if (!inst) fail(where + ": part '" + name + "' has no instrument of that name above it");
    if (!inst->copy.empty()) fail(where + ": '" + name + "' is an echo of '" + inst->copy + "' and plays no part of its own");
    Part& part = score.parts[name];
    if (part.where.empty()) part.where = where;
    const bool drum = inst->hit > 0;
    // Local to the line: each part line starts again at one beat, even when it continues a part.
    double length = 1;  // a note without a length keeps the one before it
    while (in >> token) {
        if (token == "|") {
            const double inBar = std::fmod(part.beats, score.bar);
            // Lengths such as 1/3 do not add up exactly, so the remainder at a bar line may come
            // out just above 0 or just below a full bar; both count as on the line.
            if (std::fabs(inBar) > 1e-9 && std::fabs(inBar - score.bar) > 1e-9)
                fail(where + ": a bar line after " + beatsText(part.beats) + " beats, in the middle of a bar of " +
                     beatsText(score.bar));
            continue;
        }
        if (token == "[") {
            // Only the size of this copy is used when the group closes: it is the index of the
            // group's first note.
            part.groups.push_back(part.notes);
            part.groupStart.push_back(part.beats);
            part.groupWhere.push_back(where);
            continue;
        }
        if (token.rfind("]*", 0) == 0) {
            if (part.groups.empty()) fail(where + ": '" + token + "' closes no '['");
            const double times = number(token.substr(2), where);
            if (times < 1 || times != std::floor(times) || times > 64) fail(where + ": repeat a group 1 to 64 times");
            const std::size_t first = part.groups.back().size();
            // A copy, because the pushes below can reallocate part.notes while the group is being
            // walked.
            const std::vector<Note> group(part.notes.begin() + long(first), part.notes.end());
            // Measured from the beat position and not from the notes, so rests at the end of the
            // group are repeated as well.
            const double span = part.beats - part.groupStart.back();
            for (int t = 1; t < int(times); ++t) {
                for (Note n : group) {
                    // With a group from beat 4 to 6 and "]*3", the span is 2: the copies are moved
                    // by 2 and 4 beats, and the next note starts at 6 + 2 * 2 = 10.
                    n.beat += span * t;
                    part.notes.push_back(n);
                }
            }
            part.beats += span * (times - 1);
            // The innermost group closes first. Its copies are already among the notes, so an
            // outer group repeats them too.
            part.groups.pop_back();
            part.groupStart.pop_back();
            part.groupWhere.pop_back();
            continue;
        }
        const auto colon = token.find(':');
        const std::string what = token.substr(0, colon);
        // Rests set and inherit the length as well: in "C4:1/2 r D4" all three last half a beat.
        if (colon != std::string::npos) length = beatsOf(token.substr(colon + 1), where);
        if (what == "r") {
            part.beats += length;
            continue;
        }
        Note note{part.beats, length, 0};
        if (drum) {
            if (what != "x") fail(where + ": '" + token + "': a drum plays x (a hit) or r (a rest)");
        } else {
            note.hz = pitchOf(what, where);
        }
        part.notes.push_back(note);
        part.beats += length;
    }
}

// Reads a whole score and checks it. Checks on a single line are made as it is read; those that
// need the final tempo, length or groups wait until the last line is in.
Score parse(const std::string& path) {
    Score score;
    score.path = path;
    int lineNo = 0;
    for (const std::string& line : readLines(path)) {
        ++lineNo;
        const std::string where = path + ":" + std::to_string(lineNo);
        std::istringstream in(line);
        std::string word, value, extra;
        // Blank lines and ';' comments are skipped after being counted, so the numbers in messages
        // match the file.
        if (!(in >> word) || word[0] == ';') continue;
        if (word == "instrument") {
            readInstrument(score, in, where);
            continue;
        }
        if (word == "part") {
            readPart(score, in, where);
            continue;
        }
        if (!(in >> value) || (in >> extra)) fail(where + ": expected '" + word + " VALUE'");
        if (word == "tempo") {
            score.tempo = number(value, where);
            if (score.tempo < 20 || score.tempo > 400) fail(where + ": the tempo is 20 to 400 beats a minute");
        } else if (word == "bar") {
            const double beats = number(value, where);
            if (beats < 1 || beats > 16 || beats != std::floor(beats)) fail(where + ": a bar is 1 to 16 whole beats");
            score.bar = int(beats);
        } else if (word == "loop") {
            if (value != "yes" && value != "no") fail(where + ": loop is yes or no");
            score.loop = value == "yes";
        } else if (word == "peak") {
            score.peakDb = number(value, where);
            if (score.peakDb > -1 || score.peakDb < -40) fail(where + ": the peak is -40 to -1 dBFS");
        } else {
            fail(where + ": unknown line '" + word + "' (tempo, bar, loop, peak, instrument, part)");
        }
    }
    // A tempo line cannot set 0, as its range starts at 20, so 0 here means there was none.
    if (score.tempo == 0) fail(path + ": no tempo");
    if (score.parts.empty()) fail(path + ": no part");
    for (const auto& [name, part] : score.parts)
        if (!part.groups.empty()) fail(part.groupWhere.back() + ": a '[' of part '" + name + "' is never closed");
    // The length includes rests at the end of a part, since they move part.beats on without adding
    // a note.
    double& beats = score.beats;
    for (const auto& [name, part] : score.parts) beats = std::max(beats, part.beats);
    if (score.loop) {
        if (std::fabs(std::fmod(beats, score.bar)) > 1e-9)
            fail(path + ": a piece that loops is whole bars long; it is " + beatsText(beats) + " beats");
        for (const auto& [name, part] : score.parts)
            if (std::fabs(part.beats - beats) > 1e-9)
                fail(part.where + ": part '" + name + "' is " + beatsText(part.beats) + " beats long, the piece " +
                     beatsText(beats) + ": in a piece that loops every part goes round together");
    }
    return score;
}

// A part's notes as voices, `shift` semitones up and `delay` seconds later.
void addPart(std::vector<double>& mix, const Instrument& inst, const Part& part, double secondsABeat, int shift,
             double delay) {
    // Twelve semitones double the pitch: a shift of 12 gives 2, a shift of -12 gives 0.5.
    const double ratio = std::pow(2.0, shift / 12.0);
    for (const Note& note : part.notes) {
        Voice v = inst.voice;
        v.at = note.beat * secondsABeat + delay;
        if (inst.hit > 0) {
            // A drum hit lasts a fixed time whatever the tempo or written length, and keeps the
            // voice's own slide from one pitch to the other.
            v.len = inst.hit;
        } else {
            // At 120 beats a minute a half-beat note with gate 0.9 sounds for 0.5 * 0.5 * 0.9 =
            // 0.225 seconds.
            v.len = note.beats * secondsABeat * inst.gate;
            v.from = v.to = note.hz * ratio;
        }
        // Notes start on whole samples counted from the piece's start, so that
        // a note never drifts from the beat.
        v.at = double(std::lround(v.at * kSoundRate)) / kSoundRate;
        addVoice(mix, v);
    }
}

// Mixes all instruments into one buffer, settles its two ends, scales it to the wanted peak and
// writes it.
void render(const Score& score, const std::string& outPath) {
    const double secondsABeat = 60.0 / score.tempo;
    const double beats = score.beats;
    // Room for whatever rings past the end: echoes and drum hits.
    double tail = 0;
    for (const Instrument& i : score.instruments) tail = std::max({tail, i.delay * secondsABeat, i.hit});
    // The piece proper in samples: 16 beats at 120 a minute are 8 seconds, or 352800 samples. A
    // loop must come out at exactly this length to stay on the beat.
    const auto length = std::size_t(std::lround(beats * secondsABeat * kSoundRate));
    std::vector<double> mix(length + std::size_t(std::ceil((tail + 0.01) * kSoundRate)), 0.0);
    for (const Instrument& inst : score.instruments) {
        if (inst.copy.empty()) {
            const auto part = score.parts.find(inst.name);
            if (part != score.parts.end()) addPart(mix, inst, part->second, secondsABeat, 0, 0);
        } else {
            // An echo takes the other instrument's notes but sounds them with its own wave, volume
            // and envelope.
            const auto part = score.parts.find(inst.copy);
            if (part != score.parts.end())
                addPart(mix, inst, part->second, secondsABeat, inst.shift, inst.delay * secondsABeat);
        }
    }
    if (score.loop) {
        // What rings past the end sounds again over the start: the piece goes
        // round without a seam.
        for (std::size_t i = length; i < mix.size(); ++i) mix[(i - length) % length] += mix[i];
        // The cut comes after the tail has been added to the start; the other way round the tail
        // would be lost.
        mix.resize(length);
    } else {
        while (mix.size() > length && mix.back() == 0) mix.pop_back();
        // 0.004 * 44100 rounds down to 176 samples. The first and last samples are multiplied by
        // 0, so the piece begins and ends in silence without a click.
        const int fade = int(kEndFade * kSoundRate);
        for (int i = 0; i < fade && i < int(mix.size()); ++i) {
            mix[std::size_t(i)] *= double(i) / fade;
            mix[mix.size() - 1 - std::size_t(i)] *= double(i) / fade;
        }
    }
    // Measured after the fold or the fade, since both change the sample values.
    double peak = 0;
    for (double s : mix) peak = std::max(peak, std::fabs(s));
    if (peak == 0) fail(score.path + ": the piece is silent");
    // A peak of -12 dB gives 0.251 * 32767, so the loudest sample lands near 8231. As parse allows
    // at most -1 dB, the result fits 16 bits. A silent piece has to be refused first, or this
    // would divide by 0.
    const double gain = std::pow(10.0, score.peakDb / 20) * 32767 / peak;
    std::vector<sf::Int16> samples;
    samples.reserve(mix.size());
    for (double s : mix) samples.push_back(sf::Int16(std::lround(s * gain)));

    // Seeded again for each piece, before its file is opened, so its stream number does not depend
    // on how many pieces came before.
    std::srand(kOggSeed);
    sf::OutputSoundFile file;
    if (!file.openFromFile(outPath, kSoundRate, 1)) fail("cannot write " + outPath);
    file.write(samples.data(), samples.size());
}

}  // namespace

void makeMusic(const std::string& musicSrcDir, const std::string& musicDir) {
    std::vector<fs::path> scores;
    for (const auto& entry : fs::directory_iterator(musicSrcDir))
        if (entry.path().extension() == ".txt") scores.push_back(entry.path());
    // Directory order is not specified; sorting makes the same faulty score be reported first on
    // every run.
    std::sort(scores.begin(), scores.end());
    if (scores.empty()) fail(musicSrcDir + ": no score");
    // Every score is read before any is played: a mistake stops mkmedia at once.
    std::vector<Score> parsed;
    // Kept in the same order as scores, because the loop below pairs the two by index to name each
    // output file.
    for (const fs::path& path : scores) parsed.push_back(parse(path.string()));
    for (std::size_t i = 0; i < scores.size(); ++i)
        render(parsed[i], (fs::path(musicDir) / scores[i].stem()).string() + ".ogg");
}

}  // namespace mkmedia
