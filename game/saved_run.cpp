/*
 * Carries a run from one session of the game to the next. rememberLevelEntry takes a snapshot of
 * the record, and saveRunOnQuit writes that snapshot, not the state at the moment of quitting. At
 * a later start readSavedRun loads the file as an offer, which continueRun puts back into the
 * record. The flags in `runMemory` link these steps, so readSavedRun has to set the path and the
 * write permission before a save or removal can act.
 */
#include "game/saved_run.h"

#include "app/assets.h"
#include "app/platform.h"
#include "game/game.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

SavedRun runOf(const cGame& game) {
    SavedRun run;
    run.numbers() = game.numbers();
    run.assists = game.assistsUsed;
    // Subtracts in 64 bits, then clamps to the range the parser accepts, so an overlong run can
    // still be read back.
    const std::int64_t played = static_cast<std::int64_t>(game.clock.now()) - game.startClock;
    run.playMillis = static_cast<std::int32_t>(std::clamp<std::int64_t>(played, 0, kMaxRunPlayMillis));
    run.levelNames = game.levelNames;
    // The game holds pointers to its marks; copying the lists keeps later changes out of the
    // snapshot.
    for (const std::vector<LevelMark>* marks : game.levelMarks) run.levelMarks.push_back(*marks);
    return run;
}

void cGame::readSavedRun() {
    RunMemory& memory = runMemory;
    // Everything is reset before the early returns, so no offer or permission from an earlier read
    // stays in force.
    memory.offered = memory.entered = memory.removed = false;
    memory.fileWritable = false;
    if (!memory.enabled) return;
    memory.path = savedRunPath(packName);  // run.ini, or the chosen pack's own
    if (memory.path.empty()) return;
    RunFileRead found = readRunFile(memory.path, levelNames);
    // Taken before the offer is looked at, since a missing file offers nothing yet may be written.
    memory.fileWritable = found.writable;
    if (!found.offered) return;
    memory.offer = std::move(found.run);
    memory.offered = true;
}

void cGame::continueRun() {
    const SavedRun& run = runMemory.offer;
    setFontSmoothing(false);  // as leaving the controls page does
    numbers() = run.numbers();
    assistsUsed = assistsUnion(run.assists, assists);  // a run played with an assist keeps saying so
    for (std::size_t i = 0; i < levelMarks.size() && i < run.levelMarks.size(); ++i) *levelMarks[i] = run.levelMarks[i];
    // With the clock at 90000 and 60000 ms played, the start becomes 30000, so the elapsed time
    // reads 60000 again.
    startClock = clock.now() - run.playMillis;  // the play time goes on from where it stood
    // Must follow the copy of the numbers, which set the saved level itself; a saved level 3
    // becomes 2 before nextLevel enters it.
    currentLevel = run.currentLevel - 1;
    nextLevel();  // the level as if just entered
}

void cGame::rememberLevelEntry() {
    if (!runMemory.enabled) return;
    runMemory.entry = runOf(*this);
    runMemory.entered = true;
}

void cGame::saveRunOnQuit() {
    const RunMemory& memory = runMemory;
    // A snapshot alone is not enough: in states other than playing or dead, nothing is written.
    if (!memory.enabled || !memory.entered || (state != Playing && state != Dead)) return;
    if (memory.path.empty()) {
        std::fprintf(stderr, "quorvelle: the run is not saved: neither XDG_DATA_HOME nor HOME names a folder\n");
        return;
    }
    if (!memory.fileWritable) {
        std::fprintf(stderr, "quorvelle: %s: the run is not saved, as the file there could not be read\n",
                     memory.path.c_str());
        return;
    }
    writeRunFile(memory.path, memory.entry);
}

void cGame::removeSavedRun() {
    RunMemory& memory = runMemory;
    if (!memory.enabled || memory.removed) return;
    // Set before the file is looked at, so further calls return at once until readSavedRun clears
    // it.
    memory.removed = true;
    if (!memory.fileWritable || memory.path.empty()) return;
    removeRunFile(memory.path);
}
