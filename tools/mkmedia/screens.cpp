// The seven full-screen pictures, drawn at 160x120 and scaled 4x to 640x480.
// Each is composed here from flat shapes, dithered gradients and the sprites of
// media/src/sprites; the game prints its texts over them, so every picture keeps
// the calm areas its texts need.
#include "tools/mkmedia/mkmedia.h"

#include <algorithm>
#include <cmath>

namespace mkmedia {

namespace {

constexpr int W = 160, H = 120, kScale = 4;

// 4x4 ordered dither thresholds, 0..15.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

struct Painter {
    const Sources& src;
    Pic pic{W, H};

    Rgba c(char key) const { return colour(src, key); }

    void rect(int x0, int y0, int x1, int y1, char key) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) pic.blend(x, y, c(key));
    }
    // Vertical blend from colour a (at y0) to colour b (at y1), by ordered dithering.
    void gradient(int x0, int y0, int x1, int y1, char a, char b) {
        for (int y = y0; y < y1; ++y) {
            const int level = (y - y0) * 17 / (y1 - y0);  // 0..16
            for (int x = x0; x < x1; ++x) pic.blend(x, y, kBayer[y & 3][x & 3] < level ? c(b) : c(a));
        }
    }
    void ellipse(int cx, int cy, int rx, int ry, char key) {
        for (int y = cy - ry; y <= cy + ry; ++y)
            for (int x = cx - rx; x <= cx + rx; ++x) {
                const long dx = x - cx, dy = y - cy;
                if (dx * dx * ry * ry + dy * dy * rx * rx <= long(rx) * rx * ry * ry) pic.blend(x, y, c(key));
            }
    }
    // A filled polygon row by row: for each y, x from left(y) to right(y).
    template <class L, class R>
    void band(int y0, int y1, L left, R right, char key) {
        for (int y = y0; y < y1; ++y)
            for (int x = left(y); x < right(y); ++x) pic.blend(x, y, c(key));
    }
    void stamp(const Art& art, int x, int y, int scale = 1, bool mirror = false) {
        blit(pic, scaleUp(render(art, src.palette), scale), x, y, mirror);
    }
    void stamp(const std::string& name, int x, int y, int scale = 1, bool mirror = false) {
        stamp(sprite(src, name), x, y, scale, mirror);
    }
    // Scattered specks from a fixed seed, never inside the rectangle `keepOut`.
    void specks(int x0, int y0, int x1, int y1, int count, char key, unsigned seed) {
        for (int i = 0; i < count; ++i) {
            seed = seed * 1103515245u + 12345u;
            const int x = x0 + int((seed >> 8) % unsigned(x1 - x0));
            seed = seed * 1103515245u + 12345u;
            const int y = y0 + int((seed >> 8) % unsigned(y1 - y0));
            pic.blend(x, y, c(key));
        }
    }
    void save(const std::string& path) const { savePng(scaleUp(pic, kScale), path); }
};

// The art turned a quarter to the left (its top becomes its left side).
Art turnLeft(const Art& art) {
    Art out;
    out.w = art.h;
    out.h = art.w;
    out.px.resize(art.px.size());
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) out.px[y * out.w + x] = art.at(art.w - 1 - y, x);
    return out;
}

// The art with some palette keys swapped for others.
Art recolour(Art art, const std::string& from, const std::string& to) {
    for (char& p : art.px) {
        const auto at = from.find(p);
        if (at != std::string::npos) p = to[at];
    }
    return art;
}

// Hand-lettered title: each letter bobs a little, painted in two tones over a hard shadow.
void titleLetters(Painter& p, const std::string& word, int x, int y, int scale) {
    static const int bob[] = {1, 0, -1, 0, 1, 2, 1, 0, -1};
    const int step = 8 * scale - scale;  // letters a little closer than the font's cells
    for (std::size_t i = 0; i < word.size(); ++i) {
        const Art& glyph = p.src.glyphs.at(word[i]);
        Art top = glyph, shadow = recolour(glyph, "f0", "00");
        // Upper half of the face straw, lower half orange: a painted, lit-from-above look.
        for (int gy = 4; gy < glyph.h; ++gy)
            for (int gx = 0; gx < glyph.w; ++gx)
                if (top.px[gy * top.w + gx] == 'f') top.px[gy * top.w + gx] = '9';
        top = recolour(top, "f", "e");
        const int lx = x + int(i) * step, ly = y + bob[i % 9] * scale / 2;
        p.stamp(shadow, lx + scale / 2, ly + scale, scale);
        p.stamp(top, lx, ly, scale);
    }
}

void distantHills(Painter& p, int horizon, char far, char near) {
    p.band(horizon - 12, horizon, [](int) { return 0; }, [](int) { return W; }, '.');
    for (int x = 0; x < W; ++x) {
        const int h1 = int(6 + 4 * std::sin(x * 0.05) + 2 * std::sin(x * 0.13 + 1.0));
        for (int y = horizon - h1; y < horizon; ++y) p.pic.blend(x, y, p.c(far));
        const int h2 = int(3 + 3 * std::sin(x * 0.07 + 2.0));
        for (int y = horizon - h2; y < horizon + 2; ++y) p.pic.blend(x, y, p.c(near));
    }
}

void title(const Sources& src, const std::string& path) {
    Painter p{src};
    p.gradient(0, 0, W, 60, 'd', 'f');  // morning sky, plain at the very top for the credit line
    p.ellipse(132, 16, 6, 6, 'e');     // the sun, low right
    distantHills(p, 72, 'b', '5');
    p.rect(0, 72, W, H, '5');
    p.gradient(0, 72, W, 92, 'b', '5');
    p.stamp("chapel", 104, 44);
    // A path from the hero towards the chapel.
    p.band(74, 92, [](int y) { return 116 - (y - 74) * 3; }, [](int y) { return 120 - (y - 74) * 2; }, '9');
    p.band(74, 92, [](int y) { return 118 - (y - 74) * 3; }, [](int y) { return 120 - (y - 74) * 2; }, '4');
    p.stamp("shadow", 16, 60, 2);
    p.stamp("player0", 16, 60, 2);
    titleLetters(p, "QUORVELLE", 14, 12, 2);
    p.specks(0, 94, W, H, 40, '1', 7);  // the prompt strip stays calm: a few dark flecks on moss
    p.save(path);
}

void story1(const Sources& src, const std::string& path) {
    Painter p{src};
    p.gradient(0, 0, W, 96, '0', '2');  // night: calm and dark where the verse goes
    p.specks(0, 0, W, 18, 18, 'f', 3);
    p.specks(146, 18, W, 90, 8, 'f', 5);
    p.ellipse(150, 8, 5, 5, 'f');
    p.ellipse(152, 7, 5, 5, '0');  // a thin moon
    // The village asleep along the bottom, one window still lit.
    p.rect(0, 96, W, H, '0');
    for (int i = 0; i < 6; ++i) {
        // Low houses whose roofs stay under the verse.
        const int x = 4 + i * 27, top = 104 - (i * 5) % 6;
        p.rect(x, top, x + 20, H, '1');
        p.band(top - 8, top, [x, top](int y) { return x + 8 - (y - top + 8); },
               [x, top](int y) { return x + 12 + (y - top + 8); }, '2');
        p.rect(x + 6, top + 4, x + 10, top + 8, i == 2 ? 'e' : '2');
    }
    // Three ghosts make off towards the top right with a heart, a brain and a suitcase.
    p.stamp("zombie_ghost", 8, 0);
    p.stamp("heart", 22, 6);
    p.stamp("zombie_ghost", 52, 2);
    p.stamp("brain", 60, 4);
    p.stamp("zombie_ghost", 100, -2);
    p.stamp("suitcase", 110, 10);
    p.save(path);
}

// Behind story page 2 and the controls page, under a translucent black panel (art
// pixels): the verse fills x 12..140, y 12..104; the controls lines end by x 96 and
// y 64, and "Good luck!" sits at x 100..140, y 96..100. The bride waits on the grass
// right of the chapel, right of the controls and above "Good luck!"; of the verse only
// the ends of two lines reach her.
void story2(const Sources& src, const std::string& path) {
    Painter p{src};
    p.gradient(0, 0, W, 70, 'd', 'f');
    p.ellipse(24, 14, 8, 8, 'e');
    distantHills(p, 80, 'b', 'b');
    p.rect(0, 80, W, H, 'b');
    p.specks(0, 82, W, H, 70, '5', 11);
    p.specks(0, 82, W, H, 30, 'e', 13);
    p.specks(0, 82, W, H, 20, '6', 17);
    p.stamp("chapel", 44, 16, 3);
    p.band(82, H, [](int y) { return 76 - (y - 82) / 2; }, [](int y) { return 84 + (y - 82) / 2; }, 'c');
    p.stamp("shadow", 125, 62, 2);
    p.stamp("bride", 122, 60, 2, true);
    p.save(path);
}

void lose(const Sources& src, const std::string& path) {
    Painter p{src};
    p.rect(0, 0, W, H, '0');
    p.ellipse(80, 60, 70, 34, '1');
    p.ellipse(80, 62, 54, 26, '3');
    p.specks(20, 40, 140, 84, 40, '2', 23);
    const Art down = turnLeft(sprite(src, "player0"));
    p.ellipse(66, 80, 16, 3, 't');
    p.ellipse(66, 80, 12, 2, 's');
    p.stamp(down, 50, 50, 2);
    p.stamp("heart_fade", 38, 78);
    p.stamp("heart_fade", 108, 74);
    p.stamp("zombie_ghost", 84, 4, 2, true);
    p.stamp("exclaim", 124, 2);
    p.save(path);
}

// Where the game prints the results (art pixels, a quarter of the screen's): "YOU WIN"
// at the top left (y 4..12, x < 60); the statistics over the whole width (y 24..60,
// a long time line runs off the right edge); the remark (y 80..92, x < 140) and the
// prompts (y 104..116, x 18..146). The altar scene fills the free band between the
// statistics and the remark on the right, the rose window the space right of the heading.
void winPicture(const Sources& src, const std::string& path, bool hasBrain) {
    Painter p{src};
    // Inside the chapel: dark and plain wherever the results text runs.
    p.gradient(0, 0, W, 80, '0', '1');
    p.rect(0, 80, W, H, '0');
    p.specks(0, 82, W, H, 24, '1', 37);
    for (int x : {96, 152}) p.rect(x, 0, x + 4, 80, '1');  // pillars either side of the altar
    // A round rose window high over the altar, its glass lit from outside.
    const int wx = 126, wy = 11;
    p.ellipse(wx, wy, 10, 10, '0');
    p.ellipse(wx, wy, 9, 9, '2');
    for (int y = wy - 8; y <= wy + 8; ++y)
        for (int x = wx - 8; x <= wx + 8; ++x) {
            const int dx = x - wx, dy = y - wy;
            if (dx * dx + dy * dy > 56) continue;
            const int level = y - (wy - 8);  // 0..16: blue above, sky below
            p.pic.blend(x, y, p.c(kBayer[y & 3][x & 3] < level ? 'd' : '8'));
            if (dx == 0 || dy == 0 || dx == dy || dx == -dy) p.pic.blend(x, y, p.c('2'));  // tracery
        }
    p.ellipse(wx, wy, 3, 3, '6');
    p.ellipse(wx, wy, 1, 1, 'e');
    // The altar, a step up from the floor, candles either side, the red runner on the step.
    p.rect(114, 62, 142, 66, 'f');
    p.rect(114, 66, 142, 73, 'a');
    p.rect(104, 74, 156, 78, '3');
    p.rect(104, 78, 156, 80, '1');
    p.rect(116, 74, 140, 80, '6');
    p.rect(116, 79, 140, 80, '1');
    p.stamp("candle", 108, 64);
    p.stamp("candle", 145, 64);
    p.stamp("shadow", 112, 63);
    p.stamp(hasBrain ? "player_hasbrain0" : "player0", 112, 63);
    p.stamp("shadow", 128, 63);
    p.stamp("bride", 128, 63, 1, true);
    p.stamp(hasBrain ? "heart" : "question", hasBrain ? 94 : 96, 61);  // beside the groom, clear of the candle
    p.save(path);
}

// Where the game prints the ending verse (art pixels): x 6..126 from y 16 down to
// y 100, its lower lines ending by x 115, and "press space" at x 60..104, y 112..116.
// The sky stays dark and even over all of it; the last light of the day glows low on
// the right, behind the chapel, and the road comes from there to the bottom right.
void gameFinished(const Sources& src, const std::string& path) {
    Painter p{src};
    constexpr int horizon = 104;
    p.gradient(0, 0, W, horizon, '0', '1');
    // The glow: a dithered ellipse around the sun just set behind the hills, fading out
    // through red and orange to straw at its heart.
    const double gx = 152, gy = horizon + 2, rx = 48, ry = 22;
    const char steps[] = {'1', '6', '9', 'e'};
    for (int y = 0; y < horizon; ++y)
        for (int x = 0; x < W; ++x) {
            const double d = std::sqrt((x - gx) * (x - gx) / (rx * rx) + (y - gy) * (y - gy) / (ry * ry));
            if (d >= 1) continue;
            const double v = (1 - d) * 3;
            int step = int(v);
            if (kBayer[y & 3][x & 3] < int((v - step) * 16)) ++step;
            if (step > 0) p.pic.blend(x, y, p.c(steps[std::min(step, 3)]));
        }
    p.specks(0, 0, W, 13, 10, 'a', 29);   // the first stars, above the verse
    p.specks(130, 13, W, 56, 5, 'f', 31);  // and beside it
    // Hills in silhouette against the glow, the fields darkening towards the viewer.
    for (int x = 0; x < W; ++x) {
        const int h = int(2 + 2 * std::sin(x * 0.06 + 0.5) + std::sin(x * 0.17));
        for (int y = horizon - h; y < horizon; ++y) p.pic.blend(x, y, p.c('0'));
    }
    p.rect(0, horizon, W, H, '5');
    p.gradient(0, horizon, W, H, '0', '5');
    const Art chapel = recolour(sprite(src, "chapel"), "fa7d4e", "00010e");
    p.stamp(chapel, 128, horizon - 22);
    // The road: from the chapel door, widening to the bottom right, lit down its middle.
    p.band(horizon, H, [](int y) { return 137 - (y - horizon) * 2; }, [](int y) { return 142 + (y - horizon); }, '4');
    p.band(horizon, H, [](int y) { return 138 - (y - horizon) * 3 / 2; }, [](int y) { return 140 + (y - horizon) / 2; },
           '9');
    p.save(path);
}

}  // namespace

void makeScreens(const Sources& src, const std::string& gfxDir) {
    title(src, gfxDir + "/title.png");
    story1(src, gfxDir + "/story1.png");
    story2(src, gfxDir + "/story2.png");
    lose(src, gfxDir + "/lose.png");
    winPicture(src, gfxDir + "/win.png", false);
    winPicture(src, gfxDir + "/win_hasbrain.png", true);
    gameFinished(src, gfxDir + "/gamefinished.png");
}

}  // namespace mkmedia
