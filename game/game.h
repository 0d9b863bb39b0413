// The record of one play-through: the level list, the level being played,
// per-level memory, the hero's health and brain, key history, statistics, the
// clock readings and the current screen.
#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/assists.h"
#include "app/input_frame.h"
#include "game/menus.h"
#include "game/records.h"
#include "game/run_numbers.h"
#include "game/run_screens.h"
#include "game/saved_run.h"
#include "world/level.h"
#include "world/level_mark.h"
#include "world/level_reload.h"
#include "world/level_source.h"
#include "world/pack_info.h"
#include "world/run.h"

// The screen a play-through is on.
enum GameState : std::int32_t {
    Title = 0,
    Dead = 1,
    Playing = 2,
    Won = 3,
    Ending = 4,
    Story1 = 5,
    Story2 = 6,
    Controls = 7,
    PackIntro = 8,  // a pack's own intro page, before its first level
};

// The translucent panel behind the pages' texts, the pause's and the reload notice.
inline const sf::Color kPanelColour(0, 0, 0, 176);


// The run's numbers (health, maxHealth, hasBrain, currentLevel and the four
// statistics) are the record's own fields, declared once in RunNumbers.
class cGame final : public cRun, public RunNumbers {
public:
    std::vector<std::string> levelNames;  // level image names, in playing order
    // Per level (entry i for level i + 1): where hearts were taken and signs
    // read, so that a rebuilt level remembers them. The record owns the lists.
    std::vector<std::vector<LevelMark>*> levelMarks;
    sf::RenderTarget* window = nullptr;  // the game window, or the picture an enlarged window shows
    // The level being played: its objects, hero, camera and floor. Its view
    // is also the camera of the pages.
    cLevel level{*this, window};
    // Space and S in the frame before and in this one: a press is down now
    // after up before. Start-up sets the "before" ones, so that a key still
    // held from the last record is not a press.
    bool spaceWasDown = true;
    bool spaceDown = false;
    bool sWasDown = true;
    GameState state = Title;
    // The statistics of the results screen are in RunNumbers...
    // The assists this run has played with: those in force when it began,
    // and those of every session a saved run was continued in.
    Assists assistsUsed;
    // ...and what there is to find, counted over every listed level at start-up.
    std::uint32_t heartsTotal = 0;
    std::uint32_t signsTotal = 0;
    bool restartRequested = false;  // the main loop replaces this record after the frame
    // What the results screen shows: each climbs by one a frame to its statistic.
    std::uint32_t shownDeaths = 0;
    std::uint32_t shownHearts = 0;
    std::uint32_t shownDoors = 0;
    std::uint32_t shownSigns = 0;
    // The earlier records of its pack the finished run beat, as the run's
    // recorder found them on the first frame of the ending.
    RecordsBeaten recordsBeaten;
    // Clock readings (ms; -1 until taken): level 1 entered, ending verse first shown.
    std::int32_t startClock = -1;
    std::int32_t endClock = -1;
    // Whether the pause asks before "Restart level" (a death) and "Quit
    // game". A replay of a run made before the questions were asked (rules
    // 1) is played without them.
    bool pauseAsks = true;
    // The run to continue and the run to save on quit. Its `enabled` is the
    // one switch: off (the default) for every record but the player's game on
    // the shipped level list.
    RunMemory runMemory;
    // Where the levels come from: the game's own media, or a level author's
    // pack or single level (--levels, --level).
    LevelSource levelSource;
    // What a pack's pack.ini says of it (nothing for the game's own levels).
    PackInfo packInfo;
    // Reload on save, for authors only.
    cLevelWatch levelWatch;
    // The pack chosen on the packs screen, by its folder's name: its runs are
    // saved like the game's own. Empty for the game's own levels and for an
    // author's levels (--level, --levels).
    std::string packName;
    // The menus (options, keys, level packs, the question before a save is
    // dropped) and the pause's.
    MenuState menus;
    // The main loop ends after this frame (the pause menu's "quit").
    bool quitRequested = false;
    // What the next record begins with, when this one asks to be replaced.
    RunRequest nextRun;
    // A level of the player's own pack to edit: the main loop runs the
    // editor on it after the frame, then calls editFinished.
    EditRequest editRequest;
    // The packs screen's entry whose records the player asked for: the play
    // screen shows them above after the frame (game/pack_records_view.h).
    int recordsPack = -1;
    // The menus' backdrop: the title or play paused, dimmed, under the panel,
    // into the record's window or into `target` (a screen above the record's
    // draws into its frame's target).
    void drawMenuBackdrop();
    void drawMenuBackdrop(sf::RenderTarget& target) const;

    explicit cGame(sf::RenderTarget* window, const LevelSource& source = LevelSource());
    ~cGame();
    cGame(const cGame&) = delete;
    cGame& operator=(const cGame&) = delete;

    // Start-up: initial values, level list, level scan, view handed to the window.
    void startUp();
    // Keys held now are not presses in the next frame (as after start-up).
    void ignoreHeldKeys();
    // Reads the level list file into levelNames, with one empty mark list per name.
    void readLevelList();

    // One frame: the screen that `state` names (screens.cpp, results.cpp),
    // with what the frame read, which the run holds for the frame and after
    // it until the next. frameStepFrom works out the input's edges against
    // what it was given the frame before; without an input the frame reads
    // the platform's readings now, with their edges, held for it alone.
    void frameStep(const FrameInput& input);
    void frameStepFrom(FrameInput input);
    void frameStep();
    void resultsStep();
    // Whether nothing on the screen moves until a key is pressed: a page
    // waiting for Space, a menu, the pause, the results once counted up. The frame
    // loop then draws only when something happens (still_screen.cpp).
    bool screenIsStill() const;

    // The saved run (saved_run.cpp): read at start-up, taken at each level
    // entry, written on a quit during play, removed by the results screen.
    void readSavedRun();
    void continueRun();
    void rememberLevelEntry();
    void saveRunOnQuit();
    void removeSavedRun();
    // Playing an author's levels (--level, --levels): no pages before play
    // when asked, reload on save, and nothing of the run kept afterwards
    // (no saved run, no settings written from it).
    bool authorMode() const { return levelSource.kind != LevelSource::Shipped && packName.empty(); }

    // The record's own screens over its pages (game/run_screens.h): the
    // pause and the menus. A menu shown (the pause's too) takes Escape as its
    // "back": the main loop must not quit on it.
    bool menuShown() const;
    // Play stands still: the game clock stopped, the last frame of play
    // shown dimmed under the pause's menu (pause.cpp).
    bool paused() const;
    // The pause's question shown, if any.
    cPauseMenu::Question pauseQuestion() const;
    const cPauseMenu* pauseMenu() const;
    // The menu on top (None: no menu, or only the pause).
    MenuScreen shownMenu() const;
    void openMenu(MenuScreen screen);
    // Back out of the menu on top (to the one beneath, or out of the menus).
    void backFromMenu();
    // Play stops (the pause's menu over the frame just drawn), and goes on.
    void pausePlay();
    void resumePlay();
    // Asks the main loop for a new record on `source` (see RunRequest).
    void requestRun(const LevelSource& source, const std::string& pack, RunRequest::Begin begin);
    // A fresh record, started up, begins as asked: at the title, a new run
    // (a pack at its first level, the game's own levels at the story), or
    // the saved run continued.
    void beginRun(RunRequest::Begin begin);
    void requestEdit(const PackEntry& pack, const std::string& path, const std::string& newLevel);
    // Back from the editor: a new level that was saved joins the pack's
    // list, the packs are looked over again and the pack's menu shows.
    // `error` is why the editor could not open the level, if it could not.
    void editFinished(const std::string& error = "");
    // A shared pack offered to install and play (a .qpack on the command
    // line): the Install menu opens on it (menus_pack_manage.cpp).
    void offerPackFile(const std::string& file);
    // Text typed since the frame before (the window's text events), for the
    // menus that take a name; not part of a run's recording.
    std::string typedText;

    // Levels (progression.cpp; the scan in world/scan.cpp).
    void scanLevels();
    void buildLevel(std::int32_t number);
    // Makes the objects of the level `name` from its image, with its signs'
    // texts and this level's marks; refuses a level without a hero.
    void placeLevel(const sf::Image& image, const std::string& name, const SignTexts& signTexts);
    void nextLevel();
    void restartLevel();
    void addLevelMark(double x, double y);

    // One frame of the Playing screen: play, or the pause (pause.cpp).
    void playingStep();

    // Reload on save (level_reload.cpp), in author mode while playing:
    // looks at the level's files (and F5) and rebuilds the level when they
    // were saved. reloadLevel returns whether the level was rebuilt.
    void watchLevelFiles();
    bool reloadLevel();
    void drawReloadNotice();

    // What the level being played tells the run and asks of it (progression.cpp).
    std::int32_t levelNumber() const override;
    bool holdsBrain() const override;
    bool spacePressed() const override;
    std::int32_t heartsLeft() const override;
    std::int32_t heartSlots() const override;
    void heartTaken(double x, double y) override;
    void brainTaken() override;
    void hurt() override;
    void signRead(double x, double y) override;
    void doorBroken() override;
    void fallFinished() override;
    void died() override;

    // The last frame of play, which the pause shows dimmed.
    const sf::Texture* pausedFrame() const { return hasPausedPicture_ ? pausedPicture_.get() : nullptr; }

private:
    friend class cMenuScreen;
    friend class cPauseMenu;
    bool sDown = false;
    // The frame's input, as the screens read it; its presses are nothing in
    // the first frame after start-up or ignoreHeldKeys (settleInput_), as
    // Space and S are not.
    FrameInput frame_;
    bool settleInput_ = true;
    FrameInput lastRead_;  // what frameStepFrom was given the frame before
    std::unique_ptr<sf::Texture> pausedPicture_;  // the last frame of play, the pause's own copy
    bool hasPausedPicture_ = false;
    // The pause and the menus over the pages, top last (run_screens.h).
    cScreenStack screens_;
    cPauseMenu* pauseOnStack();
    cMenuScreen* shownMenuScreen();
    // Going into a menu and back out (menus.cpp): closeMenus takes every
    // menu off (not the pause), backToMenu those above the menu `screen`
    // (false when none shows: then all are closed).
    void closeMenus();
    bool backToMenu(MenuScreen screen);
    void menuStep();
    // Screens closed in the frame come off the stack.
    void dropClosedScreens();
    // What the record's screens are handed: its window, its sounds, itself.
    Context ownContext();
    // The menus (menus_options.cpp, menus_packs.cpp, menus_pack_manage.cpp):
    // each one's frame and picture, which its screen calls.
    void optionsStep();
    void keysStep();
    void packsStep();
    void askStep();
    void drawOptions();
    void drawKeys();
    void drawPacks();
    void drawAsk();
    // One pack of the player's own: play it, edit a level, add one.
    void packStep();
    void drawPack();
    // Sharing and managing packs: the Install menu (a shared pack offered),
    // the download folder, a new pack, a pack's texts, its levels renamed,
    // moved, removed and restored, exported, its folder shown.
    void installStep();
    void drawInstall();
    void downloadsStep();
    void drawDownloads();
    void startTyping(PackManageState::Typing typing, const std::string& text);
    void textEntryStep();
    void drawTextEntry();
    void packLevelStep();
    void drawPackLevel();
    void trashStep();
    void drawTrash();
    // The rows the packs screen and a pack's menu gain, and what choosing one does.
    void packsManageChosen(int row);
    void packManageChosen(int row);
    // The packs looked over again and the pack `name` of the player's own shown in its menu.
    void showOwnPack(const std::string& name, const std::string& notice);

    bool readLevelFiles(std::int32_t level, sf::Image& image, SignTexts& text, std::string& error);
    void loadAuthorLevel(std::int32_t level, sf::Image& image, SignTexts& text);
    void showReloadNotice(const std::string& error);
    void enterStartLevel();
    void readPackInfo();
    // Enters level 1 of a run, through the pack's intro page when it has one.
    void beginFirstLevel();
    void leaveIntro();
    void drawMenuKeysLine();
    void keepKeyHistory();
    void screensStep();
    void settleInput() { frame_.clearEdges(); }
    void chooseNewRun();
    void choosePack(int entry);
    void changeOption(int row, int step);
    void loadPackList();
    void setScreenView();
    void drawPicture(sf::Sprite* sprite);
    void drawTextPanel();
    // Text in the bitmap font, into the record's own window (nothing without one).
    void drawText(const std::string& text, double x, double y, double scale);
};

// Discards `game` and returns a freshly started record on the same window.
cGame* replaceGame(cGame* game);
