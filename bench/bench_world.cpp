// Per-frame costs of play on a large level: the depth sort of a draw list
// that is already in order (the usual frame), and a whole play step.
#include "app/assets.h"
#include "app/platform.h"
#include "app/window.h"
#include "game/game.h"
#include "objects/object.h"
#include "objects/player.h"
#include "objects/zombie_ghost.h"

#include <benchmark/benchmark.h>

namespace {

bool noKeys(sf::Keyboard::Key) { return false; }

// A 40 × 30 tile level: walls round the edge and in every third column,
// ghosts scattered, the hero near the middle.
void fillLargeLevel(cGame& game) {
    game.currentLevel = 2;
    for (int c = 0; c < 40; ++c) {
        for (int r = 0; r < 30; ++r) {
            const double x = c * 64, y = r * 45;
            const bool edge = c == 0 || r == 0 || c == 39 || r == 29;
            if (edge || (c % 3 == 0 && r % 4 != 0)) game.addObject(new cBrick(x, y, &game));
            else if ((c * 7 + r) % 23 == 0) game.addObject(new cZombieGhost(x, y, &game));
        }
    }
    game.player = static_cast<cPlayer*>(game.addObject(new cPlayer(20 * 64 + 64, 15 * 45, &game)));
    game.levelWidth = 40 * 64;
    game.levelHeight = 30 * 45;
    game.groundSprite = underGrassSprite;
    game.health = game.maxHealth = 3;
}

void BM_SortDrawListInOrder(benchmark::State& state) {
    cGame game(nullptr);
    fillLargeLevel(game);
    game.sortDrawList();
    for (auto _ : state) {
        game.sortDrawList();
        benchmark::DoNotOptimize(game.drawList.data());
    }
    state.counters["objects"] = static_cast<double>(game.drawList.size());
}
BENCHMARK(BM_SortDrawListInOrder);

void BM_PlayStepLargeLevel(benchmark::State& state) {
    setKeyboardForTesting(noKeys);
    loadAssets();
    openMainWindow();
    cGame game(&mainWindow);
    fillLargeLevel(game);
    game.state = Playing;
    for (auto _ : state) {
        mainWindow.clear();
        game.playStep();
    }
    state.counters["objects"] = static_cast<double>(game.objects.size());
    setKeyboardForTesting(nullptr);
}
BENCHMARK(BM_PlayStepLargeLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
