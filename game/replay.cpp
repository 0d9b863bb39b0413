/*
 * Turns a recorded run into bytes and back, and computes the digests and end state by which two
 * runs can be compared. replayBytes writes a header, then three length-prefixed blocks: the inputs
 * as runs of equal frames, the clock as small steps, and the checks. parseReplay reads them in
 * exactly the same order through a Reader whose failure sticks, and refuses counts and lengths
 * that do not fit before using them. inputsDigest chains the inputs frame by frame, and
 * runStateHash mixes that digest with the game's state. packIdentity names and hashes the level
 * files a run was played on.
 */
#include "game/replay.h"

#include "app/assists.h"
#include "app/bindings.h"
#include "app/digest.h"
#include "app/files.h"
#include "app/platform.h"
#include "game/game.h"
#include "game/records.h"
#include "world/level_digest.h"
#include "world/pack_info.h"
#include "world/sign_texts.h"

#include <cmath>
#include <cstring>

namespace {

// The array has no closing zero, so both its writing and its comparison go by sizeof.
constexpr char kMagic[8] = {'Q', 'R', 'V', 'R', 'E', 'C', 0x1a, '\n'};

// The input of a frame as two bytes: the actions, then the focus and F5.
constexpr std::uint16_t kActionBits = (1u << kActionCount) - 1;
constexpr std::uint16_t kFocusBit = 1u << 14;
constexpr std::uint16_t kReloadBit = 1u << 15;
// Set when what the menus read follows the two bytes: the menu keys, a byte
// of flags (Escape, the mouse inside, its left button), the key down plus
// one as a varint, and with the mouse inside its x and y.
constexpr std::uint16_t kMenuPartBit = 1u << 13;
static_assert(kActionCount <= 13, "the actions share the input word with the focus, F5 and the menus' flag");

// The clock's step from one frame to the next, two bits a frame: the usual
// steps at 60 frames a second, or a step written out after the codes.
constexpr std::int32_t kUsualSteps[3] = {16, 17, 33};
// The fourth value two bits can hold, after the indexes 0 to 2 of kUsualSteps. A fourth usual step
// would leave no code for this.
constexpr unsigned kStepWritten = 3;

// ---- Writing ----

void putU8(std::string& out, std::uint8_t v) { out.push_back(static_cast<char>(v)); }
// Numbers go out low byte first by shifting, so the bytes do not depend on the machine's own
// order.
void putU16(std::string& out, std::uint16_t v) {
    putU8(out, static_cast<std::uint8_t>(v & 0xff));
    putU8(out, static_cast<std::uint8_t>(v >> 8));
}
void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) putU8(out, static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
}
void putU64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) putU8(out, static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
}
void putI32(std::string& out, std::int32_t v) { putU32(out, static_cast<std::uint32_t>(v)); }
// Seven bits a byte, lowest first, with the top bit set while more follow. 300 is written as 0xAC
// 0x02: its low seven bits, 44, with the flag, then 300 >> 7 = 2.
void putVarint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        putU8(out, static_cast<std::uint8_t>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    putU8(out, static_cast<std::uint8_t>(v));
}
void putText(std::string& out, const std::string& text) {
    // A longer text is cut, and the length written is that of the cut text, which has to fit the
    // single byte before it.
    const std::size_t size = text.size() < kMaxReplayName ? text.size() : kMaxReplayName;
    putU8(out, static_cast<std::uint8_t>(size));
    out.append(text, 0, size);
}
void putBlock(std::string& out, const std::string& block) {
    putU32(out, static_cast<std::uint32_t>(block.size()));
    out += block;
}

// Packs the held actions and the three flag bits into one word. readInputs takes it apart with the
// same masks, and inputsDigest hashes it.
std::uint16_t inputBits(const FrameInput& in) {
    return static_cast<std::uint16_t>(in.actions | (in.focused ? kFocusBit : 0) | (in.reloadKey ? kReloadBit : 0) |
                                      (in.menuPart() ? kMenuPartBit : 0));
}

void putMenuPart(std::string& out, const FrameInput& in) {
    putU8(out, in.menuKeys);
    putU8(out, static_cast<std::uint8_t>((in.escapePressed ? 1 : 0) | (in.mouseInside ? 2 : 0) | (in.mouseLeft ? 4 : 0)));
    // Shifted by one so that a keyDown of -1 becomes 0 and costs one byte. As an unsigned varint,
    // -1 itself would take ten.
    putVarint(out, static_cast<std::uint64_t>(in.keyDown + 1));
    if (in.mouseInside) {
        // The position keeps its 16-bit pattern, so a negative coordinate comes back when
        // readInputs casts to int16: -5 travels as 0xFFFB.
        putU16(out, static_cast<std::uint16_t>(in.mouseX));
        putU16(out, static_cast<std::uint16_t>(in.mouseY));
    }
}

// Joins neighbouring frames that hold the same input into one run: a count, the input word and, if
// flagged, the menu part of the run's first frame. Three focused frames with only action bit 0
// held, word 0x4001, take the bytes 03 01 40. The frames' times are not kept here; clockSteps
// stores them.
std::string inputRuns(const std::vector<FrameInput>& inputs) {
    std::string out;
    std::size_t i = 0;
    while (i < inputs.size()) {
        const std::uint16_t bits = inputBits(inputs[i]);
        std::size_t j = i + 1;
        while (j < inputs.size() && inputs[j].sameHeld(inputs[i])) ++j;
        putVarint(out, j - i);
        putU16(out, bits);
        if (bits & kMenuPartBit) putMenuPart(out, inputs[i]);
        i = j;
    }
    return out;
}

// Maps signed to unsigned so that small steps of either sign give short varints: 0, -1, 1, -2
// become 0, 1, 2, 3.
std::uint64_t zigzag(std::int64_t v) { return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63); }
// Undoes zigzag: the lowest bit tells the sign, so 3 becomes 1 ^ -1 = -2.
std::int64_t unzigzag(std::uint64_t v) { return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1); }

// Stores each frame's time as the step from the frame before, the first one from `start`. Returns
// all the two-bit codes first, then the written-out steps in frame order; the reader finds where
// the codes end from the frame count alone.
std::string clockSteps(const std::vector<FrameInput>& inputs, std::int32_t start) {
    // Four codes share a byte, rounded up, so five frames take two bytes. The bytes must start at
    // zero because the codes are ORed in.
    std::string codes((inputs.size() + 3) / 4, '\0');
    std::string written;
    std::int32_t before = start;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // Taken in 64 bits, since the difference of two 32-bit times may not fit in 32.
        const std::int64_t step = static_cast<std::int64_t>(inputs[i].realMillis) - before;
        before = inputs[i].realMillis;
        unsigned code = kStepWritten;
        for (unsigned c = 0; c < 3; ++c) {
            if (step == kUsualSteps[c]) code = c;
        }
        if (code == kStepWritten) putVarint(written, zigzag(step));
        // The first frame of a group takes the lowest bits. Steps of 16, 17, 33 and 5 have the
        // codes 0, 1, 2 and 3, which give 0xE4, and the 5 follows in `written` as zigzag 10.
        codes[i / 4] = static_cast<char>(static_cast<unsigned char>(codes[i / 4]) | (code << (2 * (i % 4))));
    }
    return codes + written;
}

// ---- Reading ----

struct Reader {
    // The bytes still to be read, from `at` up to but not including `end`. They belong to the
    // caller and must outlive the Reader and every inner Reader cut from it.
    const unsigned char* at;
    const unsigned char* end;
    bool ok = true;

    // Once one read runs short, `ok` stays false and every later read yields zero without moving.
    // A caller can therefore read a row of fields and test `ok` once at the end. The room left is
    // compared with `n` rather than moving `at` first, so no pointer goes past the end.
    bool need(std::size_t n) {
        if (!ok || static_cast<std::size_t>(end - at) < n) ok = false;
        return ok;
    }
    std::uint8_t u8() { return need(1) ? *at++ : 0; }
    std::uint16_t u16() {
        if (!need(2)) return 0;
        const std::uint16_t v = static_cast<std::uint16_t>(at[0] | (at[1] << 8));
        at += 2;
        return v;
    }
    std::uint32_t u32() {
        if (!need(4)) return 0;
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | at[i];
        at += 4;
        return v;
    }
    std::uint64_t u64() {
        // The low half is read in a statement of its own: within one expression the two u32 calls
        // could run in either order and swap the halves.
        const std::uint64_t lo = u32();
        return lo | (static_cast<std::uint64_t>(u32()) << 32);
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    bool varint(std::uint64_t& v) {
        v = 0;
        // Allows ten bytes, with shifts 0 to 63. If the tenth still says more follows, the number
        // is refused, which also ends the loop on a stream of 0xFF bytes.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = u8();
            if (!ok) return false;
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return true;
        }
        ok = false;  // longer than any 64-bit number
        return false;
    }
    std::string text() {
        const std::size_t n = u8();
        if (!need(n)) return "";
        std::string t(reinterpret_cast<const char*>(at), n);
        at += n;
        return t;
    }
    // A block: its length, then that many bytes, which must all be there.
    bool block(std::size_t limit, Reader& inner) {
        const std::uint32_t n = u32();
        // On failure `inner` is left untouched and this reader is marked as failed, so parseReplay
        // can read several blocks and check once.
        if (!ok || n > limit || !need(n)) return ok = false;
        inner.at = at;
        inner.end = at + n;
        at += n;
        return true;
    }
};

// Sets the reason and returns false, so that a refusal is a single return statement.
bool fail(std::string& why, const std::string& text) {
    why = text;
    return false;
}

// Must read the fields in the order writeEnd puts them; nothing in the bytes marks which field is
// which.
bool readEnd(Reader& r, ReplayEnd& end) {
    end.state = r.i32();
    end.currentLevel = r.i32();
    end.health = r.i32();
    end.maxHealth = r.i32();
    const std::uint8_t flags = r.u8();
    end.hasBrain = flags & 1;
    end.hasHero = flags & 2;
    end.heartsObtained = r.u32();
    end.deaths = r.u32();
    end.doorsBroken = r.u32();
    end.signsRead = r.u32();
    end.heroX = r.i32();
    end.heroY = r.i32();
    return r.ok;
}

void writeEnd(std::string& out, const ReplayEnd& end) {
    putI32(out, end.state);
    putI32(out, end.currentLevel);
    putI32(out, end.health);
    putI32(out, end.maxHealth);
    putU8(out, static_cast<std::uint8_t>((end.hasBrain ? 1 : 0) | (end.hasHero ? 2 : 0)));
    putU32(out, end.heartsObtained);
    putU32(out, end.deaths);
    putU32(out, end.doorsBroken);
    putU32(out, end.signsRead);
    putI32(out, end.heroX);
    putI32(out, end.heroY);
}

// The frames' inputs, as far as the runs go (at most `frames` + 1, so that
// a stream that runs on is seen without being kept).
bool readInputs(Reader r, std::uint32_t frames, std::vector<FrameInput>& inputs, std::string& why) {
    inputs.clear();
    // parseReplay has already held `frames` against kMaxReplayFrames and the size of the clock
    // stream, so a false count cannot reserve more than those allow.
    inputs.reserve(frames);
    while (r.at < r.end && inputs.size() <= frames) {
        std::uint64_t count = 0;
        // A run of zero frames is refused: inputRuns never writes one, and a row of them would add
        // no frames.
        if (!r.varint(count) || count == 0) return fail(why, "a run of frames in the input stream is broken");
        const std::uint16_t bits = r.u16();
        if (!r.ok) return fail(why, "the input stream is cut short");
        FrameInput in;
        in.actions = static_cast<std::uint16_t>(bits & kActionBits);
        in.focused = bits & kFocusBit;
        in.reloadKey = bits & kReloadBit;
        if (bits & kMenuPartBit) {
            in.menuKeys = r.u8();
            const std::uint8_t flags = r.u8();
            std::uint64_t key = 0;
            // The stored key is keyDown plus one, so the largest value allowed stands for the last
            // pad button, kKeyDownPadBase + kPadButtonCount - 1. The check comes before the cast
            // to 16 bits, which could turn a huge value into a valid key.
            if (!r.varint(key) || key > static_cast<std::uint64_t>(kKeyDownPadBase + kPadButtonCount)) {
                return fail(why, "a key in the input stream is broken");
            }
            in.escapePressed = flags & 1;
            in.mouseInside = flags & 2;
            in.mouseLeft = flags & 4;
            in.keyDown = static_cast<std::int16_t>(static_cast<int>(key) - 1);
            if (in.mouseInside) {
                in.mouseX = static_cast<std::int16_t>(r.u16());
                in.mouseY = static_cast<std::int16_t>(r.u16());
            }
            if (!r.ok) return fail(why, "the input stream is cut short");
        }
        if (bits & ~(kActionBits | kFocusBit | kReloadBit | kMenuPartBit)) in.actions = bits;  // junk: the check will differ
        // At least 1, by the loop's condition. The count comes from the file and may be enormous,
        // so it is cut to this room before the frames are inserted.
        const std::uint64_t room = frames + 1u - inputs.size();
        inputs.insert(inputs.end(), static_cast<std::size_t>(count < room ? count : room), in);
    }
    return true;
}

// Fills in the times of frames that readInputs has already made, so it must run second: the number
// of inputs decides how many codes there are and where the written steps begin.
bool readClock(Reader r, std::int32_t start, std::vector<FrameInput>& inputs, std::string& why) {
    const std::size_t frames = inputs.size();
    const std::size_t codeBytes = (frames + 3) / 4;
    if (!r.need(codeBytes)) return fail(why, "the clock stream is cut short");
    const unsigned char* codes = r.at;
    r.at += codeBytes;
    // Summed in 64 bits, so that a total outside the 32-bit clock is seen by the range check and
    // does not wrap.
    std::int64_t now = start;
    for (std::size_t i = 0; i < frames; ++i) {
        const unsigned code = (codes[i / 4] >> (2 * (i % 4))) & 3u;
        std::int64_t step = 0;
        if (code == kStepWritten) {
            std::uint64_t v = 0;
            if (!r.varint(v)) return fail(why, "the clock stream is cut short");
            step = unzigzag(v);
            // `now` is within the clock's range: a step beyond twice it cannot
            // be one (and would overflow the sum).
            if (step > 2 * static_cast<std::int64_t>(INT32_MAX) || step < 2 * static_cast<std::int64_t>(INT32_MIN)) {
                return fail(why, "the clock stream runs past the clock's range");
            }
        } else {
            step = kUsualSteps[code];
        }
        now += step;
        if (now < INT32_MIN || now > INT32_MAX) return fail(why, "the clock stream runs past the clock's range");
        inputs[i].realMillis = static_cast<std::int32_t>(now);
    }
    return true;
}

}  // namespace

// numbers() covers the run's counts; the screen and the hero's presence and position are compared
// beside them.
bool ReplayEnd::operator==(const ReplayEnd& o) const {
    return numbers() == o.numbers() && state == o.state && hasHero == o.hasHero && heroX == o.heroX &&
           heroY == o.heroY;
}

// The order here is the format: any change to it needs the same change in parseReplay, and a new
// format number if older recordings are still to be read.
std::string replayBytes(const Replay& replay) {
    const ReplayHeader& h = replay.header;
    std::string out(kMagic, sizeof kMagic);
    putU16(out, h.format);
    putU16(out, h.rules);
    putText(out, h.gameVersion);
    putText(out, h.packName);
    putU64(out, h.packHash);
    putU64(out, h.seed);
    putText(out, h.assists);
    // Bit 0 is finished, bits 1 and 2 hold begin, and bit 3 is packChosen. A finished run with
    // begin 2 and a chosen pack gives 1 + 4 + 8 = 13.
    putU8(out, static_cast<std::uint8_t>((h.finished ? 1 : 0) | ((h.begin & 3u) << 1) | (h.packChosen ? 8 : 0)));
    // A saved run over the limit goes out as an empty block, since parseReplay would refuse the
    // whole recording for a longer one.
    putBlock(out, h.savedRun.size() <= kMaxReplaySavedRun ? h.savedRun : std::string());
    putI32(out, h.pausedMillis);
    // The count is taken from the inputs themselves, not from h.frames, so header and streams
    // agree.
    putU32(out, static_cast<std::uint32_t>(replay.inputs.size()));
    putI32(out, h.playMillis);
    writeEnd(out, h.end);
    const std::int32_t start = h.startMillis;
    putI32(out, start);
    putBlock(out, inputRuns(replay.inputs));
    putBlock(out, clockSteps(replay.inputs, start));
    std::string checks;
    for (std::uint32_t c : replay.checks) putU32(checks, c);
    putBlock(out, checks);
    return out;
}

// Returns false with the reason in `why` at the first thing wrong. `replay` is cleared at the
// start and filled along the way, so after a failure it may be partly filled and should not be
// used.
bool parseReplay(const unsigned char* bytes, std::size_t size, Replay& replay, std::string& why) {
    replay = Replay();
    if (size > kMaxReplayBytes) return fail(why, "too large to be a recording");
    Reader r{bytes, bytes + size};
    // The size is tested first, because memcmp reads the full length of kMagic.
    if (size < sizeof kMagic || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) {
        return fail(why, "not a Quorvelle recording");
    }
    r.at += sizeof kMagic;
    ReplayHeader& h = replay.header;
    h.format = r.u16();
    h.rules = r.u16();
    // Checked before anything that depends on the format. The test of r.ok lets a file that ends
    // here be reported as cut short below, not as having format 0.
    if (r.ok && (h.format < kOldestReplayFormat || h.format > kReplayFormat)) {
        return fail(why, "recording format " + std::to_string(h.format) + ", this game reads formats " +
                             std::to_string(kOldestReplayFormat) + " to " + std::to_string(kReplayFormat));
    }
    h.gameVersion = r.text();
    h.packName = r.text();
    h.packHash = r.u64();
    h.seed = r.u64();
    h.assists = r.text();
    const std::uint8_t flags = r.u8();
    h.finished = flags & 1;
    // Older formats do not carry these two in the flags, so they keep the header's default values.
    if (h.format >= 3) {
        h.begin = static_cast<std::uint8_t>((flags >> 1) & 3u);
        h.packChosen = flags & 8;
        if (h.begin > 2) return fail(why, "it began in a way this game does not know");
    }
    Reader saved{nullptr, nullptr};
    // The result matters only for the copy: a failed block also marks `r`, which is checked once
    // the fixed fields are read.
    if (r.block(kMaxReplaySavedRun, saved)) h.savedRun.assign(reinterpret_cast<const char*>(saved.at), saved.end - saved.at);
    h.pausedMillis = r.i32();
    h.frames = r.u32();
    h.playMillis = r.i32();
    readEnd(r, h.end);
    const std::int32_t start = h.startMillis = r.i32();
    if (!r.ok) return fail(why, "the recording is cut short");
    if (h.frames > kMaxReplayFrames) return fail(why, "it claims " + std::to_string(h.frames) + " frames, more than a recording holds");
    Reader inputs{nullptr, nullptr}, clock{nullptr, nullptr}, checks{nullptr, nullptr};
    r.block(kMaxReplayBytes, inputs);
    r.block(kMaxReplayBytes, clock);
    r.block(kMaxReplayBytes, checks);
    if (!r.ok) return fail(why, "the recording is cut short");
    // The three blocks must end exactly where the file does.
    if (r.at != r.end) return fail(why, "junk after the end of the recording");
    // Each frame takes at least two bits of the clock stream: a count no
    // stream could hold is refused before anything is made for it.
    if (h.frames / 4 > static_cast<std::size_t>(clock.end - clock.at)) {
        return fail(why, "it claims " + std::to_string(h.frames) + " frames, more than its streams hold");
    }
    if (!readInputs(inputs, h.frames, replay.inputs, why)) return false;
    if (!readClock(clock, start, replay.inputs, why)) return false;
    // Each check is four bytes, so the loop below ends exactly at the end of the stream.
    if ((checks.end - checks.at) % 4 != 0) return fail(why, "the check stream is cut short");
    while (checks.at < checks.end) replay.checks.push_back(checks.u32());
    Assists assists;
    // Unknown assists are refused on loading. The parsed result is dropped, since the header keeps
    // the text.
    if (!h.assists.empty() && !assistsFromText(h.assists, assists)) {
        return fail(why, "it names assists this game does not know: " + h.assists);
    }
    return true;
}

bool readReplayFile(const std::string& path, Replay& replay, std::string& why) {
    std::vector<unsigned char> bytes;
    if (!readRegularFile(path, bytes, kMaxReplayBytes)) {
        return fail(why, "cannot be read (missing, not a regular file, or larger than a recording)");
    }
    return parseReplay(bytes.data(), bytes.size(), replay, why);
}

// Recordings made under the current rules play whatever their assists. Those made under rules 1
// play as well, if their assists can be parsed and widePits is not among them.
bool replayRulesPlay(std::uint16_t rules, const std::string& assists) {
    if (rules == kReplayRules) return true;
    Assists used;
    return rules == 1 && assistsFromText(assists, used) && !used.widePits;
}

// Takes the digest of the frames before and returns it with this frame added, so the order of
// frames counts. The menu fields go in under the same condition that sets kMenuPartBit, which is
// itself in the hashed word.
std::uint32_t inputsDigest(std::uint32_t before, const FrameInput& input) {
    Fnv1a32 d{before};
    d.add(inputBits(input));
    d.add(input.realMillis);
    if (input.menuPart()) {
        d.add(input.menuKeys);
        d.add(input.escapePressed);
        d.add(input.keyDown);
        d.add(input.mouseInside);
        d.add(input.mouseLeft);
        d.add(input.mouseX);
        d.add(input.mouseY);
    }
    return d.h;
}

// `inputs` is the running value from inputsDigest, so two runs in the same state still differ if
// their inputs did. The digest depends on order: moving, adding or dropping a field changes every
// hash, and checks stored earlier would no longer match.
std::uint32_t runStateHash(const cGame& game, std::uint32_t inputs) {
    Fnv1a32 d = fnv1a32();
    d.add(static_cast<std::int32_t>(game.state));
    forEachRunNumber(game.numbers(), [&d](const char*, auto number) { d.add(number); });
    d.add(game.paused());
    d.add(game.startClock);
    d.add(game.endClock);
    d.add(game.clock.now());
    d.add(inputs);
    // The random source's state is included, so a draw too many shows even before it has changed
    // anything in the level.
    d.add(game.randomSource.state());
    return levelStateDigest(game.level, d.h);
}

ReplayEnd runEnd(const cGame& game) {
    ReplayEnd end;
    end.state = static_cast<std::int32_t>(game.state);
    // Copies the run's counts in one go, since numbers() gives access to the same set in both
    // objects.
    end.numbers() = game.numbers();
    // heroPixels fills in the position as well as telling whether there is a hero.
    end.hasHero = heroPixels(game.level, end.heroX, end.heroY);
    return end;
}

// Reads like "screen 1, level 3, hero at (120, 80), health 2/3, no brain, hearts 0, deaths 1,
// doors 4, signs 2"; the position is left out when there is no hero.
std::string endText(const ReplayEnd& end) {
    std::string text = "screen " + std::to_string(end.state) + ", level " + std::to_string(end.currentLevel);
    if (end.hasHero) text += ", hero at (" + std::to_string(end.heroX) + ", " + std::to_string(end.heroY) + ")";
    text += ", health " + std::to_string(end.health) + "/" + std::to_string(end.maxHealth);
    text += end.hasBrain ? ", brain" : ", no brain";
    text += ", hearts " + std::to_string(end.heartsObtained) + ", deaths " + std::to_string(end.deaths) + ", doors " +
            std::to_string(end.doorsBroken) + ", signs " + std::to_string(end.signsRead);
    return text;
}

// The hash depends on file contents and on the order of the levels, so editing, renaming or
// reordering a level gives another identity under the same name.
PackIdentity packIdentity(const cGame& game) {
    PackIdentity pack;
    const LevelSource& source = game.levelSource;
    switch (source.kind) {
        case LevelSource::Shipped: pack.name = kShippedRecordName; break;
        case LevelSource::Pack: pack.name = lastName(source.folder); break;
        case LevelSource::Single: pack.name = source.single; break;
    }
    Fnv1a64 d = fnv1a64();
    auto addFile = [&d](const std::string& path) {
        std::vector<unsigned char> bytes;
        const bool read = readRegularFile(path, bytes, 64u << 20);
        // The size goes in before the bytes, which keeps neighbouring files apart. A file that
        // cannot be read counts as a size of all ones, so it differs from an empty one.
        const std::uint64_t size = read ? bytes.size() : ~0ull;
        d.bytes(&size, sizeof size);
        if (read) d.bytes(bytes.data(), bytes.size());
    };
    // A single level has no pack list to add.
    if (source.kind != LevelSource::Single) addFile(sourceFilePath(source, kPackListName));
    // The pack's own pages and signature are part of what a run saw.
    if (source.kind == LevelSource::Pack) addFile(sourceFilePath(source, kPackInfoName));
    for (const std::string& name : game.levelNames) {
        d.bytes(name.data(), name.size());
        addFile(sourceFilePath(source, name));
        if (source.kind == LevelSource::Shipped) {
            // Shipped levels take their sign texts from signTextFor, as buildLevel does; for other
            // sources the text file that belongs to the level is hashed.
            const std::string text = signTextFor(name);
            d.bytes(text.data(), text.size());
        } else {
            addFile(sourceFilePath(source, signTextFileName(name)));
        }
    }
    pack.hash = d.h;
    return pack;
}
