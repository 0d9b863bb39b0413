// quorvelle-levelcheck: checks level images the way the game reads them.
//
//   quorvelle-levelcheck                    the game's own levels: can each be finished?
//   quorvelle-levelcheck FILE.png           one level
//   quorvelle-levelcheck DIR | NAME         a pack (a folder, or a name in the packs folder):
//                                           its levels.txt and every level listed
//   quorvelle-levelcheck --preview OUT.png FILE.png
//   quorvelle-levelcheck --from-text MAP OUT.png
//   quorvelle-levelcheck --to-text FILE.png MAP
//   quorvelle-levelcheck --new-pack DIR
//
// Exit status: 0 all well (warnings allowed), 1 errors found, 2 a bad command line.
#include "app/files.h"
#include "app/media_path.h"
#include "world/level_list.h"
#include "check/author_check.h"
#include "tools/levelcheck/shipped.h"
#include "world/level_source.h"

#include <SFML/System/Err.hpp>
#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kUsage[] =
    "usage: %s [FILE.png | DIR | NAME] [--preview OUT.png]\n"
    "       %s --from-text MAP OUT.png\n"
    "       %s --to-text FILE.png MAP\n"
    "       %s --new-pack DIR\n"
    "\n"
    "Checks Quorvelle level images the way the game reads them and tells every\n"
    "problem found, with the file, the pixel (x, y), the tile and what to do.\n"
    "\n"
    "  FILE.png               check one level\n"
    "  DIR                    check a pack: its levels.txt and every level it lists\n"
    "  NAME                   check the pack NAME in the packs folder, as\n"
    "                         quorvelle --levels NAME finds it\n"
    "  (nothing)              check the game's own levels\n"
    "  --preview OUT.png      also draw the whole level FILE.png as the game draws it\n"
    "                         into OUT.png (at most 2048 pixels on its longer side;\n"
    "                         no display needed)\n"
    "  --from-text MAP OUT.png\n"
    "                         turn a text map (# wall, @ hero, O pit, B brain,\n"
    "                         G ghost, D door, H heart, S sign, . floor) into a level\n"
    "                         image, then check it; name the map, say, mylevel.map\n"
    "  --to-text FILE.png MAP turn a level image back into a text map\n"
    "  --new-pack DIR         make a new pack in DIR from the starter pack\n"
    "  --help                 show this and exit\n"
    "\n"
    "Exit status: 0 when all is well (warnings allowed), 1 when there are errors,\n"
    "2 on a bad command line.\n";

// The installed name, in the build folder's `levelcheck` too, so that what it
// prints is what the guide shows.
const std::string program = "quorvelle-levelcheck";

void usage(std::FILE* out) {
    std::fprintf(out, kUsage, program.c_str(), program.c_str(), program.c_str(), program.c_str());
}

int badCommandLine(const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), why.c_str());
    usage(stderr);
    return 2;
}


// Whether the level at `path` is drawn as the surface: unless a levels.txt
// beside it lists it after the first level, as the game's own levels 2 on.
bool drawnAsSurface(const std::string& path) {
    const std::filesystem::path file(path);
    std::vector<std::string> names;
    if (!readLevelListFile((file.parent_path() / kPackListName).string(), names) || names.empty()) return true;
    return std::find(names.begin() + 1, names.end(), file.filename().string()) == names.end() ||
           names.front() == file.filename().string();
}

int summary(const authorcheck::Report& report) {
    if (report.errors() == 0 && report.warnings() == 0) {
        std::printf("%s: no problems found\n", program.c_str());
    } else {
        std::printf("%s: %d error(s), %d warning(s)\n", program.c_str(), report.errors(), report.warnings());
    }
    return report.errors() > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Checking a large level makes and frees buffers of many megabytes (the
    // walk's, the preview's pictures, the renderer's). By default each such
    // buffer is mapped afresh and handed back when freed, and every page of it
    // faulted in again on its next use. Kept in the heap instead, a 1024 x 1024
    // level is checked and drawn with half the page faults, in a quarter less
    // time. The checker is short-lived.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    sf::err().rdbuf(nullptr);  // the image loader's own complaints; ours name the file
    if (argc == 1) return checkShippedLevels();

    std::string target, preview, mapPath, mapOut, toTextLevel, toTextMap, newPackDir;
    bool fromText = false, toText = false, newPack = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        }
        if (arg == "--preview") {
            if (i + 1 >= argc) return badCommandLine("--preview needs the name of the picture to write");
            if (!preview.empty()) return badCommandLine("--preview given twice");
            preview = argv[++i];
        } else if (arg == "--from-text") {
            if (i + 2 >= argc) return badCommandLine("--from-text needs a map file and the level image to write");
            if (fromText) return badCommandLine("--from-text given twice");
            fromText = true;
            mapPath = argv[++i];
            mapOut = argv[++i];
        } else if (arg == "--to-text") {
            if (i + 2 >= argc) return badCommandLine("--to-text needs a level image and the map file to write");
            if (toText) return badCommandLine("--to-text given twice");
            toText = true;
            toTextLevel = argv[++i];
            toTextMap = argv[++i];
        } else if (arg == "--new-pack") {
            if (i + 1 >= argc) return badCommandLine("--new-pack needs the folder to make the pack in");
            if (newPack) return badCommandLine("--new-pack given twice");
            newPack = true;
            newPackDir = argv[++i];
        } else if (arg == "--") {
            if (i + 2 != argc || !target.empty()) return badCommandLine("one level file or pack folder, please");
            target = argv[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return badCommandLine("unknown option " + authorcheck::inQuotes(arg));
        } else {
            if (!target.empty()) return badCommandLine("one level file or pack folder, please");
            target = arg;
        }
    }
    if (int(fromText) + int(toText) + int(newPack) > 1)
        return badCommandLine("one of --from-text, --to-text and --new-pack, please");
    if ((toText || newPack) && (!target.empty() || !preview.empty()))
        return badCommandLine(std::string(toText ? "--to-text" : "--new-pack") + " takes nothing else");
    if (fromText && !target.empty()) return badCommandLine("--from-text checks the level it makes; give no other");
    if (!preview.empty() && (target.empty() && !fromText))
        return badCommandLine("--preview needs a level file to draw");
    if (!preview.empty() && !fromText && isFolder(target))
        return badCommandLine("--preview draws one level file, not a pack");

    authorcheck::Report report(stdout);
    if (toText) {
        if (!authorcheck::levelToText(toTextLevel, toTextMap, report)) return summary(report);
        std::printf("%s: wrote %s from %s\n", program.c_str(), authorcheck::inQuotes(toTextMap).c_str(),
                    authorcheck::inQuotes(toTextLevel).c_str());
        return summary(report);
    }
    if (newPack) {
        std::error_code error;
        const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
        if (!authorcheck::newPack(newPackDir, authorcheck::starterPackCandidates(error ? "" : self), report))
            return summary(report);
        std::printf("%s: made a new pack in %s from the starter pack; check it with %s %s\n", program.c_str(),
                    authorcheck::inQuotes(newPackDir).c_str(), program.c_str(), newPackDir.c_str());
        return summary(report);
    }
    if (!fromText && !target.empty()) {
        // A name that is no file here may be a pack's in the packs folder, as for quorvelle --levels.
        // A name ending in .png (in any case) is a level file, and one that is not there is told so.
        std::string extension = std::filesystem::path(target).extension().string();
        for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
        const bool levelName = extension == ".png";
        if (!pathStatus(target).exists() && target.find('/') == std::string::npos) {
            LevelSource source;
            std::string error;
            const LevelSourceOutcome outcome = levelSourceFor("", target, 0, source, error);
            if (outcome == LevelSourceOutcome::Found && isFolder(source.folder)) {
                target = source.folder;
            } else if (!levelName) {
                if (outcome == LevelSourceOutcome::Found) unknownPackName(target, source, error);
                std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
                return 2;
            }
        }
    }
    if (fromText) {
        if (!authorcheck::levelFromText(mapPath, mapOut, report)) return summary(report);
        std::printf("%s: wrote %s from %s\n", program.c_str(), authorcheck::inQuotes(mapOut).c_str(),
                    authorcheck::inQuotes(mapPath).c_str());
        target = mapOut;
    }
    if (isFolder(target)) {
        authorcheck::checkPack(target, report);
        return summary(report);
    }
    if (preview.empty()) {
        authorcheck::checkFile(target, report);
        return summary(report);
    }
    // The preview is drawn from the objects the check builds, before its walk breaks any door.
    authorcheck::PreviewImages images;
    std::string pictureError;
    const bool pictures = authorcheck::loadPreviewImages(images, pictureError);
    if (!pictures) report.error(preview, "was not drawn: " + pictureError);
    bool drawn = false;
    const bool surface = drawnAsSurface(target);
    const bool read = authorcheck::checkFile(target, report, [&](cLevelHost& host, levelwalk::Walls& walls) {
        if (pictures) drawn = authorcheck::writePreview(host, walls, surface, images, preview, report);
    }, surface);
    if (drawn) {
        std::printf("%s: drew %s into %s\n", program.c_str(), authorcheck::inQuotes(target).c_str(),
                    authorcheck::inQuotes(preview).c_str());
    } else if (!read && pictures) {
        report.error(preview, "was not drawn: the level cannot be read.");
    }
    return summary(report);
}
