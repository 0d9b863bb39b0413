// Fuzz target: the replay reader, fed whole files.
//
// Whatever the bytes: the reader ends with an answer and a reason when it
// refuses; what it accepts holds no more frames than it claims plus one (the
// stream that runs on), and writes back to bytes that read back the same.
#include "game/replay.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Replay replay;
    std::string why;
    if (!parseReplay(data, size, replay, why)) {
        if (why.empty()) std::abort();
        return 0;
    }
    if (replay.header.frames > kMaxReplayFrames) std::abort();
    if (replay.inputs.size() > static_cast<std::size_t>(replay.header.frames) + 1) std::abort();
    // A recording whose frames agree with its count writes back to what reads the same.
    if (replay.inputs.size() != replay.header.frames) return 0;
    const std::string bytes = replayBytes(replay);
    Replay again;
    if (!parseReplay(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), again, why)) std::abort();
    if (again.inputs.size() != replay.inputs.size() || again.checks != replay.checks) std::abort();
    for (std::size_t i = 0; i < replay.inputs.size(); ++i) {
        if (!(again.inputs[i] == replay.inputs[i])) std::abort();
    }
    if (!(again.header.end == replay.header.end) || again.header.seed != replay.header.seed) std::abort();
    return 0;
}
