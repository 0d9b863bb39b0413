// What an author waits for: the whole levelcheck program, run as a child
// process, checking a 1024x1024 level and drawing its preview. Then the check
// and the preview in this process, side by side: the walls kept as a map of
// tiles (what the checker does) and, as the reference, a wall object on every
// tile (as the game builds a level).
//   Levelcheck/Rooms   144 rooms of floor linked by corridors and doors, walls
//                      all around them (about 10 000 open tiles, walked step
//                      by step), hearts, signs and ghosts in the rooms
//   Levelcheck/Open    one open field of a million tiles (too large to walk:
//                      the walk's checks are left out, with a warning)
// Needs a display for the preview (`make bench` runs under xvfb-run).
#include "check/author_check.h"

#include <SFML/Graphics/Image.hpp>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr unsigned kSide = 1024;

// Rooms of 10 x 6 tiles, 12 to a row, 12 rows: each row of rooms linked left
// to right through doors in their side walls, the rows joined at alternating
// ends by open corridors, the hero in the first room and the pit in the last.
sf::Image roomsLevel() {
    sf::Image image;
    image.create(kSide, kSide, sf::Color::Black);
    const sf::Color floor = sf::Color::Transparent;
    auto fill = [&](unsigned x0, unsigned y0, unsigned w, unsigned h, sf::Color c) {
        for (unsigned x = x0; x < x0 + w; ++x)
            for (unsigned y = y0; y < y0 + h; ++y) image.setPixel(x, y, c);
    };
    const unsigned roomW = 10, roomH = 6, stepX = 16, stepY = 12, left = 4, top = 6;
    for (unsigned r = 0; r < 12; ++r)
        for (unsigned c = 0; c < 12; ++c) {
            const unsigned x = left + c * stepX, y = top + r * stepY;
            fill(x, y, roomW, roomH, floor);
            if (c < 11) {  // a corridor to the next room, a door half way
                fill(x + roomW, y + 3, stepX - roomW, 1, floor);
                image.setPixel(x + roomW + 3, y + 3, sf::Color(128, 128, 0));
            }
            if (r < 11 && c == (r % 2 == 0 ? 11u : 0u)) fill(x + 4, y + roomH, 1, stepY - roomH, floor);
            if ((r + c) % 3 == 0) image.setPixel(x + 7, y + 1, sf::Color(0, 0, 255));
            if ((r + c) % 5 == 0) image.setPixel(x + 2, y + 4, sf::Color(128, 64, 0));
            if ((r + c) % 4 == 1) image.setPixel(x + 8, y + 4, sf::Color(0, 255, 0));
        }
    image.setPixel(left + 1, top + 2, sf::Color::Red);
    image.setPixel(left + 5, top + 11 * stepY + 3, sf::Color(128, 128, 128));
    image.setPixel(left + 11 * stepX + 5, top + 5 * stepY + 2, sf::Color(255, 0, 255));
    return image;
}

sf::Image openLevel() {
    sf::Image image;
    image.create(kSide, kSide, sf::Color::Black);
    for (unsigned x = 1; x + 1 < kSide; ++x)
        for (unsigned y = 3; y + 1 < kSide; ++y) image.setPixel(x, y, sf::Color::Transparent);
    image.setPixel(2, 4, sf::Color::Red);
    image.setPixel(kSide - 3, kSide - 3, sf::Color(128, 128, 128));
    return image;
}

void run(benchmark::State& state, const sf::Image& level, const char* name) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quorvelle-bench-levelcheck";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / name).string(), out = (dir / "preview.png").string();
    level.saveToFile(file);
    // From the repository, where it finds the game's pictures (the benchmark's
    // own folder has a media folder of generated levels only). Both levels
    // have warnings and no errors: anything but status 0 means the preview or
    // the check went wrong, and the time would mean nothing.
    const std::string command = "cd '" QUORVELLE_SOURCE_DIR "' && '" QUORVELLE_LEVELCHECK "' --preview '" + out +
                                "' '" + file + "' > /dev/null 2>&1";
    for (auto _ : state) {
        const int status = std::system(command.c_str());
        if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("levelcheck failed");
    }
    std::filesystem::remove_all(dir);
}

void Rooms(benchmark::State& state) { run(state, roomsLevel(), "rooms.png"); }
void Open(benchmark::State& state) { run(state, openLevel(), "open.png"); }

// checkLevel with the preview drawn where the program draws it (not written).
void checkInProcess(benchmark::State& state, const sf::Image& level, bool wallObjects) {
    // The game's pictures from the repository (the benchmark works in a folder of generated levels).
    static authorcheck::PreviewImages images;
    static std::string error;
    static const bool loaded = [] {
        const std::filesystem::path working = std::filesystem::current_path();
        std::filesystem::current_path(QUORVELLE_SOURCE_DIR);
        const bool ok = authorcheck::loadPreviewImages(images, error);
        std::filesystem::current_path(working);
        return ok;
    }();
    if (!loaded) state.SkipWithError(error.c_str());
    for (auto _ : state) {
        authorcheck::Report report(nullptr);
        authorcheck::Placement where;
        where.wallObjects = wallObjects;
        sf::Image picture;
        where.built = [&](cLevelHost& host, levelwalk::Walls& walls) {
            if (!authorcheck::composePreview(host, walls, true, images, picture)) state.SkipWithError("no preview");
        };
        benchmark::DoNotOptimize(authorcheck::checkLevel("rooms.png", level, "", where, report));
    }
}

void RoomsWallMap(benchmark::State& state) { checkInProcess(state, roomsLevel(), false); }
void RoomsWallObjects(benchmark::State& state) { checkInProcess(state, roomsLevel(), true); }

}  // namespace

BENCHMARK(Rooms)->Name("Levelcheck/Rooms")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Open)->Name("Levelcheck/Open")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(RoomsWallMap)->Name("LevelcheckInProcess/Rooms/wall-map")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(RoomsWallObjects)->Name("LevelcheckInProcess/Rooms/wall-objects")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
