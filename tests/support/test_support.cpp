/*
 * Supplies the fakes, scratch folders and drawing helpers shared by the unit tests. A global test
 * environment loads the media and opens the one window before the tests run. The guard classes
 * then change process-wide state (hooks, environment variables, working directory, shared sprites,
 * font sheet) when built and undo it when destroyed. Two live guards over the same state must
 * therefore be destroyed in reverse order.
 */
#include "tests/support/test_support.h"

#include "app/assets.h"
#include "app/platform.h"
#include "app/settings.h"
#include "app/window.h"
#include "world/level_format.h"

#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace testing_support {

std::int32_t fakeNow = 0;
std::set<sf::Keyboard::Key> heldKeys;
GamepadState fakePads[sf::Joystick::Count];
std::vector<std::string> shownMessages;

namespace {

std::int32_t fakeClock() { return fakeNow; }
bool fakeKeyboard(sf::Keyboard::Key key) { return heldKeys.count(key) > 0; }
// The joystick number must be below sf::Joystick::Count, the length of fakePads.
GamepadState fakeGamepad(unsigned joystick) { return fakePads[joystick]; }
void silentBox(const std::string& text, const std::string&) { shownMessages.push_back(text); }

// Loads the committed media and opens the window once for the whole run.
// Death tests re-run the binary, so their child does this again for itself.
class GameEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Sounds go to OpenAL's silent backend, so tests of playing need no
        // sound card (a caller may name another configuration).
        setenv("ALSOFT_CONF", QUORVELLE_SOURCE_DIR "/tests/alsoft-null.conf", 0);
        // A bare fork would copy only the calling thread, leaving out threads that libraries have
        // started.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // Installed before the assets load, so a message shown during loading is recorded and
        // opens no dialog.
        setMessageBoxForTesting(silentBox);
        loadAssets();
        openMainWindow();
    }
    // Lets OpenAL close its device before the process ends, as the game does.
    void TearDown() override { releaseSounds(); }
};

// The initializer registers the environment ahead of the test run. GoogleTest takes ownership of
// the object, so it must not be deleted here.
const ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new GameEnvironment);

const std::map<char, Tile> kMapKey = {
    {'#', Tile::Brick}, {'@', Tile::Player}, {'O', Tile::Hole}, {'B', Tile::Brain},
    {'G', Tile::ZombieGhost}, {'D', Tile::Door}, {'H', Tile::Heart}, {'S', Tile::Sign},
};

}  // namespace

// The shared state is reset before the hooks go in, so nothing left by an earlier test reaches the
// game.
FakePlatform::FakePlatform(std::int32_t start) {
    fakeNow = start;
    heldKeys.clear();
    shownMessages.clear();
    for (GamepadState& pad : fakePads) pad = GamepadState();
    setClockForTesting(fakeClock);
    setKeyboardForTesting(fakeKeyboard);
    setGamepadForTesting(fakeGamepad);
    setMessageBoxForTesting(silentBox);
    setInputFocused(true);
}

// The message box hook stays on silentBox, which the environment installed for the whole run, and
// shownMessages can still be read afterwards.
FakePlatform::~FakePlatform() {
    setClockForTesting(nullptr);
    setKeyboardForTesting(nullptr);
    setGamepadForTesting(nullptr);
    setInputFocused(true);
    heldKeys.clear();
}

sf::Image levelImage(const std::vector<std::string>& rows) {
    sf::Image image;
    // The first row sets the width. Longer rows are cut, and shorter ones keep the white fill:
    // with "###" above "#", the last two pixels of the second row stay floor.
    const unsigned width = rows.empty() ? 0 : static_cast<unsigned>(rows[0].size());
    image.create(width, static_cast<unsigned>(rows.size()), sf::Color(255, 255, 255, 255));
    for (unsigned r = 0; r < rows.size(); ++r) {
        for (unsigned c = 0; c < width && c < rows[r].size(); ++c) {
            auto it = kMapKey.find(rows[r][c]);
            if (it != kMapKey.end()) image.setPixel(c, r, colourOf(it->second));
        }
    }
    return image;
}

ScratchHome::ScratchHome() {
    // mkdtemp writes the final name into this array, so it cannot be a pointer to a literal.
    char pattern[] = "/tmp/quorvelle-home-XXXXXX";
    root_ = mkdtemp(pattern);
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* data = std::getenv("XDG_DATA_HOME");
    hadConfig_ = config != nullptr;
    hadData_ = data != nullptr;
    // Copied before the setenv calls below, which may invalidate the pointers getenv returned.
    savedConfig_ = config ? config : "";
    savedData_ = data ? data : "";
    setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
    forgetUserSettingsForTesting();
}

ScratchHome::~ScratchHome() {
    forgetUserSettingsForTesting();
    // A variable that was unset is removed again, because unset and empty are different states.
    if (hadConfig_) setenv("XDG_CONFIG_HOME", savedConfig_.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
    if (hadData_) setenv("XDG_DATA_HOME", savedData_.c_str(), 1); else unsetenv("XDG_DATA_HOME");
    std::error_code ignored;
    // Folders a test made unreadable must be opened again to be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // The iterator enters a folder only on increment, so the rights added here are in place by
        // then. With nofollow, a link's target is left alone.
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow,
                                     ignored);
    }
    std::filesystem::remove_all(root_, ignored);
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream bytes;
    // An empty file gives an empty string, which tests can tell from "<missing>".
    bytes << in.rdbuf();
    return bytes.str();
}

void writeText(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

LevelDir::LevelDir() {
    char pattern[] = "/tmp/quorvelle-test-XXXXXX";
    root_ = mkdtemp(pattern);
    std::filesystem::create_directories(root_ + "/media/data");
    // Must be read before the switch on the next line. The working directory belongs to the whole
    // process, not to this object.
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(root_);
}

LevelDir::~LevelDir() {
    // Leaves the scratch folder first, so the process is not standing in a directory that is being
    // removed.
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void LevelDir::writeLevel(const std::string& name, const std::vector<std::string>& rows) const {
    // The image writer picks the format by extension, so write a .png and
    // rename it to whatever name the test wants (spaces, no extension...).
    const std::string scratch = root_ + "/scratch.png";
    // On failure ASSERT_TRUE returns from this function only: the rename is skipped, the test is
    // marked failed and the caller carries on.
    ASSERT_TRUE(levelImage(rows).saveToFile(scratch)) << name;
    std::filesystem::rename(scratch, root_ + "/media/data/" + name);
}

void LevelDir::writeFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(root_ + "/media/data/" + name, std::ios::binary);
    out << bytes;
}

void LevelDir::writeList(const std::vector<std::string>& names) const {
    std::string text;
    for (const std::string& name : names) text += name + "\n";
    writeFile("levels.txt", text);
}

// The caller owns the returned record and must delete it.
cGame* startedGame() {
    cGame* game = new cGame(&mainWindow);
    game->startUp();
    return game;
}

sf::Image windowPixels() {
    sf::Texture texture;
    // update copies the whole window, so the texture must be at least as large as the window.
    texture.create(kWindowWidth, kWindowHeight);
    texture.update(mainWindow);
    return texture.copyToImage();
}

// Without a display call the picture stays in the back buffer, where windowPixels can read it.
void runFrame(cGame& game) {
    mainWindow.clear(kClearColour);
    game.frameStep();
}

}  // namespace testing_support

namespace testing_support {

SolidSprite::SolidSprite(sf::Sprite*& slot, unsigned width, unsigned height, sf::Color colour)
    : slot_(slot), saved_(slot) {
    sf::Image image;
    image.create(width, height, colour);
    texture_.loadFromImage(image);
    // The sprite keeps a pointer to texture_, so both live in this object and copying is disabled.
    // Passing true resets the sprite's rectangle to the whole new texture.
    sprite_.setTexture(texture_, true);
    slot_ = &sprite_;
}

SolidSprite::~SolidSprite() { slot_ = saved_; }

bool near(sf::Color a, sf::Color b, int tolerance) {
    // Testing both differences bounds the distance either way: at tolerance 2, 100 and 102 match
    // but 100 and 103 do not.
    auto close = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

}  // namespace testing_support

namespace testing_support {

// A font sheet whose 64 cells are each one distinct solid colour.
sf::Color cellColour(int cell) {
    // Cells 0 to 63 stay within a byte: red runs from 30 to 219 and green from 250 down to 61.
    // Neighbouring cells differ by 3 in both, just beyond the default tolerance of near.
    return sf::Color(static_cast<sf::Uint8>(30 + cell * 3), static_cast<sf::Uint8>(250 - cell * 3),
                     static_cast<sf::Uint8>(cell % 2 ? 60 : 180));
}

FontSheetSwap::FontSheetSwap() : saved_(fontImage.copyToImage()), smooth_(fontImage.isSmooth()) {
    sf::Image sheet;
    sheet.create(256, 256, sf::Color::Transparent);
    for (int cell = 0; cell < 64; ++cell) {
        for (unsigned y = 0; y < 32; ++y) {
            // Cells run eight to a row, 32 pixels square: cell 10 is column 2 of row 1 and starts
            // at (64, 32).
            for (unsigned x = 0; x < 32; ++x) sheet.setPixel((cell % 8) * 32 + x, (cell / 8) * 32 + y, cellColour(cell));
        }
    }
    fontImage.loadFromImage(sheet);
    // Smoothing would blend the colours of neighbouring cells at their edges.
    fontImage.setSmooth(false);
}

FontSheetSwap::~FontSheetSwap() {
    // A font texture that was empty at the start gives an image of size 0, with nothing to load
    // back.
    if (saved_.getSize().x > 0) fontImage.loadFromImage(saved_);
    fontImage.setSmooth(smooth_);
}

}  // namespace testing_support
