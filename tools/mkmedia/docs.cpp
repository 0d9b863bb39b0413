// Contact sheets for docs/MEDIA.md: every picture, the screens and the levels.
#include "tools/mkmedia/mkmedia.h"

#include <algorithm>

namespace mkmedia {

namespace {

// A picture shrunk by an integer factor, each output pixel the average of its block.
Pic shrink(const Pic& pic, int factor) {
    Pic out(pic.w / factor, pic.h / factor);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            int r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const Rgba& p = pic.at(x * factor + dx, y * factor + dy);
                    r += p.r * p.a;
                    g += p.g * p.a;
                    b += p.b * p.a;
                    a += p.a;
                }
            if (a == 0) continue;
            out.at(x, y) = Rgba{std::uint8_t(r / a), std::uint8_t(g / a), std::uint8_t(b / a),
                                std::uint8_t(a / (factor * factor))};
        }
    return out;
}

// A checkerboard of two middle greys, so that outlines and translucent pictures show.
Pic backdrop(int w, int h, const Sources& src) {
    Pic pic(w, h);
    const Rgba dark = colour(src, '7'), darker = colour(src, '3');
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pic.at(x, y) = ((x / 8 + y / 8) % 2) ? dark : darker;
    return pic;
}

const char* const kSheetPictures[] = {
    "player0", "player1", "player2", "player_hasbrain0", "player_hasbrain1", "player_hasbrain2", "zombie_ghost",
    "shadow", "brain", "heart", "heart_fade", "door", "sign", "exclaim", "question", "brainbubble",
    "sound_on", "sound_off", "grass", "undergrass", "brick", "underbrick", "hole", "underhole",
};

}  // namespace

void makeDocs(const Sources& src, const std::string& outDir, const std::string& docsDir) {
    const std::string gfx = outDir + "/gfx/";
    // Sprites: eight to a row on 72-pixel cells, then the font sheet.
    {
        const int cell = 72, perRow = 8;
        const int count = int(std::size(kSheetPictures));
        const int rows = (count + perRow - 1) / perRow;
        Pic sheet = backdrop(cell * perRow + 8, cell * rows + 8 + 264, src);
        for (int i = 0; i < count; ++i) {
            const Pic pic = loadPng(gfx + kSheetPictures[i] + ".png");
            blit(sheet, pic, 8 + (i % perRow) * cell + (64 - pic.w) / 2, 8 + (i / perRow) * cell + (64 - pic.h) / 2);
        }
        blit(sheet, loadPng(gfx + "font.png"), 8, 8 + rows * cell);
        savePng(sheet, docsDir + "/sprites.png");
    }
    // Screens at half size, two to a row.
    {
        const char* const screens[] = {"title", "story1", "story2", "lose", "win", "win_hasbrain", "gamefinished"};
        const int count = int(std::size(screens));
        Pic sheet = backdrop(2 * 328 + 8, ((count + 1) / 2) * 248 + 8, src);
        for (int i = 0; i < count; ++i) {
            const Pic pic = shrink(loadPng(gfx + screens[i] + ".png"), 2);
            blit(sheet, pic, 8 + (i % 2) * 328, 8 + (i / 2) * 248);
        }
        savePng(sheet, docsDir + "/screens.png");
    }
    (void)src;
}

}  // namespace mkmedia
