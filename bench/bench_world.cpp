// Per-frame costs of play on the largest shipped level: the depth sort of a
// draw list that is already in order (the usual frame), and a whole play
// step with drawing. Run from the repository root: `make bench`.
#include "app/assets.h"
#include "app/platform.h"
#include "app/window.h"
#include "game/game.h"
#include "objects/object.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::int32_t kLargestLevel = 6;

bool noKeys(sf::Keyboard::Key) { return false; }

// A record on the shipped level list with the largest level built.
void enterLargestLevel(cGame& game) {
    game.readLevelList();
    game.health = game.maxHealth = 3;
    game.state = Playing;
    game.buildLevel(kLargestLevel);
}

void BM_SortDrawListInOrder(benchmark::State& state) {
    cGame game(nullptr);
    enterLargestLevel(game);
    game.sortDrawList();
    for (auto _ : state) {
        game.sortDrawList();
        benchmark::DoNotOptimize(game.drawList.data());
    }
    state.counters["objects"] = static_cast<double>(game.drawList.size());
}
BENCHMARK(BM_SortDrawListInOrder);

void BM_PlayStepLargestLevel(benchmark::State& state) {
    setKeyboardForTesting(noKeys);
    loadAssets();
    openMainWindow();
    cGame game(&mainWindow);
    enterLargestLevel(game);
    for (auto _ : state) {
        mainWindow.clear(kClearColour);
        game.playStep();
        mainWindow.display();
    }
    state.counters["objects"] = static_cast<double>(game.objects.size());
    setKeyboardForTesting(nullptr);
}
BENCHMARK(BM_PlayStepLargestLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
