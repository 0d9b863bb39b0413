// levelcheck with no arguments: can every shipped level be finished?
//
// Reads the level list of the game's media (./media when the working folder
// has one, as in the repository root, else the media the game itself would
// use), builds each level
// with the game's own builder and walks the hero over it with the game's own
// collision query, the way the arrow keys move him: 4 pixels per step along one
// axis, never into a wall, sign or door box. Doors within reach of any spot he
// gets to are broken and the walk goes on. Prints each level's size, what it
// holds and what can be reached; exits with status 1 when a level's pit, its
// brain, a heart or a sign cannot be reached, a level has no single hero, or
// the hero can stand where the heads-up panel hides his picture. The panel is
// reckoned at its widest: a slot for every heart of the run so far taken at
// full health, this level's included.
#include "tools/levelcheck/shipped.h"

#include "app/files.h"
#include "app/media_path.h"
#include "app/platform.h"
#include "check/level_host.h"
#include "world/level_list.h"
#include "objects/object.h"
#include "objects/player.h"
#include "check/level_walk.h"
#include "check/author_check.h"
#include "world/level_format.h"
#include "world/level_source.h"
#include "world/scan.h"
#include "world/hud_panel.h"
#include "world/rules.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <string>

namespace {

struct Report {
    int walls = 0, heroes = 0, pits = 0, doors = 0, signs = 0, hearts = 0, ghosts = 0, brains = 0;
    levelwalk::Walk walk;
    int signsRead = 0;
    bool hidden = false;  // the hero can stand under the heads-up panel
    levelwalk::Spot hiddenAt{0, 0};
};

// Builds the level, counts what it holds and walks the hero over it. The
// panel has `heartSlots` slots plus one for each heart of this level.
Report checkLevel(cLevelHost& host, int number, const std::string& name, int heartSlots) {
    cLevel& level = host.level;
    level.deleteAllObjects();
    host.buildShippedLevel(number, name);
    Report report;
    for (cObject* o : level.objects) {
        switch (o->kind) {
            case Brick: ++report.walls; break;
            case Player: ++report.heroes; break;
            case Hole: ++report.pits; break;
            case Door: ++report.doors; break;
            case Sign: ++report.signs; break;
            case Heart: ++report.hearts; break;
            case ZombieGhost: ++report.ghosts; break;
            case Brain: ++report.brains; break;
            default: break;
        }
    }
    if (report.heroes != 1) return report;
    report.walk = levelwalk::walkHero(level);
    std::set<const cObject*> signs;
    for (cObject* o : level.objects) {
        if (o->kind != Sign) continue;
        for (const levelwalk::Spot& s : report.walk.spots)
            if (std::hypot(s.x - o->x, s.y - o->y) < kSignReach) {
                signs.insert(o);
                break;
            }
    }
    report.signsRead = int(signs.size());
    if (const levelwalk::Spot* s = levelwalk::firstSpotUnderPanel(level, report.walk, heartSlots + report.hearts)) {
        report.hidden = true;
        report.hiddenAt = *s;
    }
    return report;
}

void printMessage(const std::string&, const std::string&) {}

// Everything the game's start-up would stop at, said here in our own words:
// an unreadable list, a level that cannot be loaded or has no hero.
bool levelsLoad(std::vector<std::string>& names) {
    if (!readLevelListFile(mediaPath(kLevelListPath), names)) {
        std::printf("quorvelle-levelcheck: cannot read the level list %s\n",
                    authorcheck::inQuotes(mediaPath(kLevelListPath)).c_str());
        return false;
    }
    authorcheck::Report report(stdout);
    bool ok = true;
    for (const std::string& name : names) {
        sf::Image image;
        if (!authorcheck::loadLevelFile(mediaPath(kLevelDirectory + name), image, report)) {
            std::printf("quorvelle-levelcheck: Could not load level file: %s\n", name.c_str());
            ok = false;
            continue;
        }
        if (!levelHasHero(image)) {
            std::printf("quorvelle-levelcheck: %s has no hero\n", authorcheck::inQuotes(name).c_str());
            ok = false;
        }
    }
    return ok;
}

}  // namespace

int checkShippedLevels() {
    if (!chooseMediaRoot()) return 1;
    std::vector<std::string> names;
    if (!levelsLoad(names)) return 1;
    setMessageBoxForTesting(printMessage);  // fatalError has printed the text already
    std::uint32_t heartsTotal = 0, signsTotal = 0;
    scanLevels(LevelSource(), names, heartsTotal, signsTotal);  // as the game's start-up scans them
    cLevelHost host;
    if (names.empty()) {
        std::printf("quorvelle-levelcheck: %s lists no levels\n", mediaPath(kLevelListPath).c_str());
        return 1;
    }
    bool ok = true;
    int heartSlots = kStartHealth;  // before this level's hearts
    for (int level = 1; level <= int(names.size()); ++level) {
        const std::string& name = names[std::size_t(level - 1)];
        const Report r = checkLevel(host, level, name, heartSlots);
        const double width = host.level.levelWidth / kTileWidth, height = host.level.levelHeight / kTileHeight;
        heartSlots += r.hearts;
        std::printf("%s: %gx%g tiles, %d walls, %d pits, %d doors, %d signs, %d hearts, %d ghosts, %d brain\n",
                    name.c_str(), width, height, r.walls, r.pits, r.doors, r.signs, r.hearts, r.ghosts, r.brains);
        if (r.heroes != 1) {
            std::printf("  FAIL: %d hero starts, needs exactly one\n", r.heroes);
            ok = false;
            continue;
        }
        const levelwalk::Walk& w = r.walk;
        const int brainsReached = int(w.brains.size()), heartsReached = int(w.hearts.size());
        const bool good = w.exit && brainsReached == r.brains && heartsReached == r.hearts && r.signsRead == r.signs;
        std::printf("  exit %s (%d doors broken), brain %d/%d, hearts %d/%d, signs %d/%d%s\n",
                    w.exit ? "reachable" : "NOT REACHABLE", w.doorsBroken, brainsReached, r.brains, heartsReached,
                    r.hearts, r.signsRead, r.signs, good ? "" : "  FAIL");
        std::printf("  heads-up panel up to %d heart slots, %g pixels wide\n", heartSlots,
                    hudPanelWidth(heartSlots));
        if (r.hidden) {
            std::printf("  FAIL: %s: the hero can stand at %s, where the heads-up panel covers his picture\n",
                        name.c_str(), levelwalk::describe(r.hiddenAt).c_str());
        }
        ok = ok && good && !r.hidden;
    }
    std::printf(ok ? "all levels can be finished\n" : "quorvelle-levelcheck: some levels fail\n");
    return ok ? 0 : 1;
}
