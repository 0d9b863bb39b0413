// Shared pieces of the unit tests: the fake clock and keyboard, level
// fixtures written as character maps, and reading the window back.
#pragma once

#include "app/platform.h"
#include "game/game.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

// The fake clock: tests set and advance it; the game reads it.
extern std::int32_t fakeNow;
// The fake keyboard: keys in this set are held.
extern std::set<sf::Keyboard::Key> heldKeys;
// The fake gamepads, joysticks 0 to 7: all unplugged unless a test plugs one in.
extern GamepadState fakePads[sf::Joystick::Count];
// Messages the replaced message box was asked to show.
extern std::vector<std::string> shownMessages;

// Installs the fake clock (at `start`, running), an empty fake keyboard,
// unplugged fake gamepads and a silent message box, with the window focused;
// uninstalls them when destroyed.
class FakePlatform {
public:
    explicit FakePlatform(std::int32_t start = 100000);
    ~FakePlatform();
};

// A level image from a character map, one character per pixel:
// '#' wall, '@' hero, 'O' pit, 'B' brain, 'G' ghost, 'D' door, 'H' heart,
// 'S' sign, anything else floor.
sf::Image levelImage(const std::vector<std::string>& rows);

// A scratch working directory holding media/data; the game's relative paths
// resolve into it while it lives. The previous directory comes back after.
class LevelDir {
public:
    LevelDir();
    ~LevelDir();
    LevelDir(const LevelDir&) = delete;
    LevelDir& operator=(const LevelDir&) = delete;

    // Writes media/data/<name> from a map.
    void writeLevel(const std::string& name, const std::vector<std::string>& rows) const;
    // Writes media/data/<name> with these exact bytes.
    void writeFile(const std::string& name, const std::string& bytes) const;
    // Writes the level list with LF line ends, each name terminated.
    void writeList(const std::vector<std::string>& names) const;
    const std::string& root() const { return root_; }

private:
    std::string root_;
    std::string previous_;
};

// A scratch home for the player's files: XDG_CONFIG_HOME and XDG_DATA_HOME
// point at empty folders inside it while it lives (what they were comes back
// after), and the settings the process holds are forgotten on both ends.
class ScratchHome {
public:
    ScratchHome();
    ~ScratchHome();
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

    const std::string& root() const { return root_; }
    std::string settingsPath() const { return root_ + "/config/quorvelle/settings.ini"; }
    std::string runPath() const { return root_ + "/data/quorvelle/run.ini"; }

private:
    std::string root_;
    std::string savedConfig_, savedData_;
    bool hadConfig_, hadData_;
};

// The whole file at `path`, or "<missing>" when it cannot be read.
std::string fileText(const std::string& path);
// Writes `bytes` to `path`, making its folder first.
void writeText(const std::string& path, const std::string& bytes);

// A record that has read its level list (levels already written into a
// LevelDir) and scanned, drawing into the test window.
cGame* startedGame();

// Reads back what has been drawn into the window so far in this frame.
sf::Image windowPixels();

// One frame as the main loop runs it: clear, frameStep (no display).
void runFrame(cGame& game);

}  // namespace testing_support

namespace testing_support {

// Points a shared sprite at a solid-colour picture of the given size for the
// life of this object, so that drawing tests do not depend on the art.
class SolidSprite {
public:
    SolidSprite(sf::Sprite*& slot, unsigned width, unsigned height, sf::Color colour);
    ~SolidSprite();
    SolidSprite(const SolidSprite&) = delete;
    SolidSprite& operator=(const SolidSprite&) = delete;

private:
    sf::Sprite*& slot_;
    sf::Sprite* saved_;
    sf::Texture texture_;
    sf::Sprite sprite_;
};

// Whether two colours are equal to within `tolerance` on every channel.
bool near(sf::Color a, sf::Color b, int tolerance = 2);

}  // namespace testing_support

namespace testing_support {

// The colour of every pixel of font cell `cell` in the sheet FontSheetSwap installs.
sf::Color cellColour(int cell);

// Replaces the font sheet by one of solid coloured cells while it lives.
class FontSheetSwap {
public:
    FontSheetSwap();
    ~FontSheetSwap();

private:
    sf::Image saved_;
    bool smooth_;
};

}  // namespace testing_support
