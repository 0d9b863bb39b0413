// What play costs, fast paths beside the plain ones, in one run:
//   EmptyWindow          clear + display, the floor under every frame
//   OneScreenOfFloor     clear, one vertex array of floor over the view, display
//   Frame/<side>/<path>  a whole frame (clear, play step, display) on a square
//                        generated level: 20% walls, 1% ghosts chasing the hero
//   Logic/<side>/<path>  the play step alone, with no window to draw into
//   Enter/<side>/<path>  entering a level: build + first frame
//   Shipped/<n>/<path>   a whole frame of each shipped level
//   Allocations/<side>   heap allocations per frame in steady play (counter)
//   GameFrame/<level>    a whole frame as the game loop runs it (clear, the
//                        record's frame on the Playing screen, display): level 1
//                        of the shipped levels (0) or the 1024 x 1024 level (1024)
//   Reload/<side>        an author's save taken: the level image read again,
//                        the level rebuilt and its first frame shown (--level);
//                        a save waits at most kReloadPollMillis more to be seen
// path 0 = fast, 1 = plain. Run from the repository root: `make bench`.
// The plain paths' first sort of a large fresh level is quadratic (minutes
// at 1024), so their frame and logic figures at large sizes start from a list
// sorted by the fast sort, which gives the very same order.
#include "app/assets.h"
#include "app/media_path.h"
#include "app/platform.h"
#include "app/window.h"
#include "game/game.h"
#include "objects/object.h"
#include "objects/player.h"
#include "world/level_format.h"
#include "world/level_list.h"
#include "world/level_reload.h"
#include "world/level_source.h"
#include "world/rules.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

// ---- Counting heap allocations ---------------------------------------------

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kFast = 0;
constexpr int kPlain = 1;
constexpr int kWallsPerMille = 200;
constexpr int kGhostsPerMille = 10;

bool noKeys(sf::Keyboard::Key) { return false; }

std::vector<std::string> shippedLevels;

std::string generatedName(int side) { return "square" + std::to_string(side) + ".png"; }

// A square level: walls and ghosts strewn at random, the hero in the middle.
void writeSquareLevel(int side) {
    std::mt19937 random(static_cast<unsigned>(side));
    std::uniform_int_distribution<int> roll(0, 999);
    sf::Image image;
    image.create(static_cast<unsigned>(side), static_cast<unsigned>(side), sf::Color::White);
    for (int c = 0; c < side; ++c) {
        for (int r = 0; r < side; ++r) {
            const int x = roll(random);
            if (x < kWallsPerMille) {
                image.setPixel(c, r, colourOf(Tile::Brick));
            } else if (x < kWallsPerMille + kGhostsPerMille) {
                image.setPixel(c, r, colourOf(Tile::ZombieGhost));
            }
        }
    }
    image.setPixel(side / 2, side / 2, colourOf(Tile::Player));
    image.saveToFile("media/data/" + generatedName(side));
}

// A record playing level `name`, the hero carrying the brain (ghosts chase).
std::unique_ptr<cGame> enter(const std::string& name, int path, sf::RenderWindow* window, bool plainFirstSort) {
    std::unique_ptr<cGame> game(new cGame(window));
    game->levelNames = {name};
    game->levelMarks = {new std::vector<LevelMark>};
    game->health = game->maxHealth = kStartHealth;
    game->state = Playing;
    game->hasBrain = true;
    game->buildLevel(1);
    if (!plainFirstSort) game->level.orderDrawList();
    game->level.usePlainPaths = path == kPlain;
    return game;
}

void frame(cGame& game) {
    mainWindow.clear(kClearColour);
    game.level.playStep();
    mainWindow.display();
}

void BM_EmptyWindow(benchmark::State& state) {
    for (auto _ : state) {
        mainWindow.clear(kClearColour);
        mainWindow.display();
    }
}

// The least any frame of play can cost: the clear, one vertex array of floor
// tiles covering the whole view (as the play step's floor does), and display.
// With software rendering, filling the window once costs several times the
// empty window, so this is the floor under BM_Frame, not BM_EmptyWindow.
void BM_OneScreenOfFloor(benchmark::State& state) {
    sf::VertexArray tiles(sf::Quads);
    const float tile = kFloorCell;
    for (int c = 0; c < 10; ++c) {
        for (int r = 0; r < 8; ++r) {
            const float x = static_cast<float>(c) * tile, y = static_cast<float>(r) * tile;
            tiles.append(sf::Vertex({x, y}, {0, 0}));
            tiles.append(sf::Vertex({x + tile, y}, {tile, 0}));
            tiles.append(sf::Vertex({x + tile, y + tile}, {tile, tile}));
            tiles.append(sf::Vertex({x, y + tile}, {0, tile}));
        }
    }
    sf::RenderStates states(&underGrassImage);
    mainWindow.setView(mainWindow.getDefaultView());
    for (auto _ : state) {
        mainWindow.clear(kClearColour);
        mainWindow.draw(tiles, states);
        mainWindow.display();
    }
}

void BM_Frame(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    auto game = enter(generatedName(side), static_cast<int>(state.range(1)), &mainWindow, false);
    frame(*game);
    for (auto _ : state) frame(*game);
    state.counters["objects"] = static_cast<double>(game->level.objects.size());
}

void BM_Logic(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    auto game = enter(generatedName(side), static_cast<int>(state.range(1)), nullptr, false);
    game->level.playStep();
    for (auto _ : state) game->level.playStep();
    state.counters["objects"] = static_cast<double>(game->level.objects.size());
}

void BM_Enter(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto game = enter(generatedName(side), static_cast<int>(state.range(1)), &mainWindow, true);
        frame(*game);
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}

void BM_Shipped(benchmark::State& state) {
    const std::string& name = shippedLevels[static_cast<std::size_t>(state.range(0) - 1)];
    auto game = enter(name, static_cast<int>(state.range(1)), &mainWindow, true);
    frame(*game);
    for (auto _ : state) frame(*game);
    state.counters["objects"] = static_cast<double>(game->level.objects.size());
}

// The frame as the game runs it, through the record's screens, on the fast paths.
void BM_GameFrame(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const std::string name = which == 0 ? shippedLevels.front() : generatedName(which);
    auto game = enter(name, kFast, &mainWindow, true);
    auto step = [&game] {
        mainWindow.clear(kClearColour);
        game->frameStep();
        mainWindow.display();
    };
    step();
    for (auto _ : state) step();
    state.counters["objects"] = static_cast<double>(game->level.objects.size());
}

void BM_Allocations(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    auto game = enter(generatedName(side), kFast, &mainWindow, true);
    for (int i = 0; i < 10; ++i) frame(*game);  // buffers reach their size
    long frames = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        frame(*game);
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
}

void BM_Reload(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    LevelSource source;
    std::string error;
    levelSourceFor("media/data/" + generatedName(side), "", 0, source, error);
    std::unique_ptr<cGame> game(new cGame(&mainWindow, source));
    game->startUp();  // plays the level at once
    frame(*game);
    for (auto _ : state) {
        if (!game->reloadLevel()) state.SkipWithError("the level did not reload");
        frame(*game);
    }
    state.counters["objects"] = static_cast<double>(game->level.objects.size());
    state.counters["poll_ms"] = kReloadPollMillis;
}

void registerAll() {
    using benchmark::kMillisecond;
    benchmark::RegisterBenchmark("EmptyWindow", BM_EmptyWindow)->Unit(kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("OneScreenOfFloor", BM_OneScreenOfFloor)->Unit(kMillisecond)->UseRealTime();
    for (int side : {32, 128, 256, 512, 1024}) {
        auto* fast = benchmark::RegisterBenchmark("Frame", BM_Frame)->Args({side, kFast});
        fast->Unit(kMillisecond)->UseRealTime();
        auto* plain = benchmark::RegisterBenchmark("Frame", BM_Frame)->Args({side, kPlain});
        plain->Unit(kMillisecond)->UseRealTime();
        if (side >= 512) plain->Iterations(2);
    }
    for (int side : {32, 256, 1024}) {
        for (int path : {kFast, kPlain}) {
            benchmark::RegisterBenchmark("Logic", BM_Logic)->Args({side, path})->Unit(kMillisecond)->UseRealTime();
        }
    }
    benchmark::RegisterBenchmark("Enter", BM_Enter)->Args({1024, kFast})->Unit(kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::RegisterBenchmark("Enter", BM_Enter)->Args({256, kFast})->Unit(kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::RegisterBenchmark("Enter", BM_Enter)->Args({128, kPlain})->Unit(kMillisecond)->UseRealTime()->Iterations(2);
    benchmark::RegisterBenchmark("Enter", BM_Enter)->Args({256, kPlain})->Unit(kMillisecond)->UseRealTime()->Iterations(1);
    for (std::size_t n = 1; n <= shippedLevels.size(); ++n) {
        for (int path : {kFast, kPlain}) {
            benchmark::RegisterBenchmark("Shipped", BM_Shipped)
                ->Args({static_cast<long>(n), path})
                ->Unit(kMillisecond)
                ->UseRealTime();
        }
    }
    for (int which : {0, 1024}) {
        benchmark::RegisterBenchmark("GameFrame", BM_GameFrame)->Arg(which)->Unit(kMillisecond)->UseRealTime();
    }
    for (int side : {32, 256, 1024}) {
        benchmark::RegisterBenchmark("Reload", BM_Reload)->Arg(side)->Unit(kMillisecond)->UseRealTime();
    }
    for (int side : {32, 1024}) {
        benchmark::RegisterBenchmark("Allocations", BM_Allocations)->Arg(side)->Unit(kMillisecond)->UseRealTime();
    }
}

// A scratch folder with the shipped levels and the generated ones; the game's
// relative paths resolve into it while the benchmarks run.
std::string makeLevelFolder() {
    char pattern[] = "/tmp/quorvelle-bench-XXXXXX";
    const std::string root = mkdtemp(pattern);
    std::filesystem::create_directories(root + "/media/data");
    std::vector<std::string> names;
    readLevelListFile(mediaPath(kLevelListPath), names);
    for (const std::string& name : names) {
        shippedLevels.push_back(name);
        std::filesystem::copy_file(mediaPath(kLevelDirectory + name), root + "/media/data/" + name);
    }
    std::filesystem::current_path(root);
    for (int side : {32, 128, 256, 512, 1024}) writeSquareLevel(side);
    return root;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    setKeyboardForTesting(noKeys);
    soundMuted = true;
    loadAssets();
    openMainWindow();
    const std::string previous = std::filesystem::current_path().string();
    const std::string root = makeLevelFolder();
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(root);
    return 0;
}
