// mkmedia <src-dir> <out-dir> [<docs-dir>]
//
// Reads the text sources in <src-dir> (normally media/src) and writes
//   <out-dir>/gfx   the 32 pictures,
//   <out-dir>/sfx   the 6 sounds,
//   <out-dir>/music the music, one Ogg Vorbis file per score,
//   <out-dir>/data  the level images, levels.txt and the colour key as a palette,
//   <out-dir>/packs the shipped packs: each pack's level images, sign texts and pack.ini,
//   <out-dir>/icon.png  the window icon (the 64x64 desktop icon),
// and, when <docs-dir> is given, the contact sheets shown in docs/MEDIA.md and
// the colour key's swatches in docs/key/.
//
// mkmedia --icons <src-dir> <icons-dir> writes the desktop icons instead.
#include "tools/mkmedia/icon.h"
#include "tools/mkmedia/mkmedia.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;
using namespace mkmedia;

namespace {

// The sprites that become picture files, with the size the game expects.
struct SpriteFile {
    const char* name;
    int width, height;
};
constexpr SpriteFile kSpriteFiles[] = {
    {"zombie_ghost", 64, 64}, {"player0", 64, 64},          {"player1", 64, 64},
    {"player2", 64, 64},      {"player_hasbrain0", 64, 64}, {"player_hasbrain1", 64, 64},
    {"player_hasbrain2", 64, 64}, {"brick", 64, 64},        {"underbrick", 64, 64},
    {"hole", 64, 64},         {"underhole", 64, 64},        {"brain", 64, 64},
    {"shadow", 64, 64},       {"door", 64, 64},             {"sign", 64, 64},
    {"grass", 64, 64},        {"undergrass", 64, 64},       {"heart", 48, 48},
    {"heart_fade", 48, 48},   {"exclaim", 40, 40},          {"question", 40, 40},
    {"brainbubble", 40, 40},  {"sound_on", 40, 40},         {"sound_off", 40, 40},
};
constexpr int kArtScale = 4;

void makeDirectory(const fs::path& dir) {
    std::error_code error;
    fs::create_directories(dir, error);
    if (error || !fs::is_directory(dir)) fail("cannot create " + dir.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--icons") return makeIcons(argv[2], argv[3]);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: mkmedia <src-dir> <out-dir> [<docs-dir>]\n");
        return 2;
    }
    const fs::path srcDir = argv[1], outDir = argv[2];
    const fs::path gfx = outDir / "gfx", sfx = outDir / "sfx", music = outDir / "music", data = outDir / "data";
    for (const fs::path& dir : {gfx, sfx, music, data}) makeDirectory(dir);

    makeMusic((srcDir / "music").string(), music.string());

    Sources src;
    src.dir = srcDir.string();
    src.palette = loadPalette((srcDir / "palette.txt").string());
    std::vector<fs::path> spriteFiles;
    for (const auto& entry : fs::directory_iterator(srcDir / "sprites"))
        if (entry.path().extension() == ".txt") spriteFiles.push_back(entry.path());
    std::sort(spriteFiles.begin(), spriteFiles.end());  // a fixed order, whatever the file system says
    for (const fs::path& file : spriteFiles) loadSprites(file.string(), src.palette, src.sprites);
    loadFont((srcDir / "font.txt").string(), src.palette, src.glyphs);

    for (const SpriteFile& file : kSpriteFiles) {
        const Pic pic = renderScaled(sprite(src, file.name), src.palette, kArtScale);
        if (pic.w != file.width || pic.h != file.height) {
            fail(std::string("sprite '") + file.name + "' comes out " + std::to_string(pic.w) + "x" +
                 std::to_string(pic.h) + ", the game wants " + std::to_string(file.width) + "x" +
                 std::to_string(file.height));
        }
        savePng(pic, (gfx / (std::string(file.name) + ".png")).string());
    }
    savePng(makeFontSheet(src), (gfx / "font.png").string());
    makeScreens(src, gfx.string());
    makeSounds((srcDir / "sounds.txt").string(), sfx.string());
    makeLevels((srcDir / "levels").string(), data.string());
    makePacks((srcDir / "packs").string(), (outDir / "packs").string());
    savePng(iconPicture(src, kWindowIconSize), (outDir / "icon.png").string());
    makePalette(data.string());
    if (argc == 4) {
        makeDirectory(argv[3]);
        makeDirectory(fs::path(argv[3]) / "key");
        makeDocs(src, outDir.string(), argv[3]);
        makeSwatches(src, argv[3]);
    }
    return 0;
}
