// The game's own menus beside the pages of play: options, keys, level packs
// and the question before a saved run is dropped. What the record keeps of
// them; the screens are cGame's (menus.cpp, menus_options.cpp, menus_packs.cpp).
#pragma once

#include "app/bindings.h"
#include "app/window_layout.h"
#include "game/menu.h"
#include "game/pack_edit.h"
#include "game/pack_list.h"
#include "game/pack_manage.h"
#include "game/run_format.h"

#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <string>
#include <vector>

// Pack: one pack of the player's own, to play or to edit its levels. Install,
// Downloads, TextEntry, PackLevel and Trash: sharing and managing packs
// (menus_pack_manage.cpp).
// Pause: the pause of play, beneath any menu opened from it.
enum class MenuScreen { None, Options, Keys, Packs, Ask, Pack, Install, Downloads, TextEntry, PackLevel, Trash, Pause };
inline constexpr int kMenuScreenCount = 12;

// What the player is asked before a new run would drop a saved one.
struct SaveQuestion {
    int pack = -1;  // the packs screen's entry, or -1 for this record's own run
    SavedRun run;
    std::string path;  // the save's file
};

// The menus that share and manage packs.
struct PackManageState {
    std::string offerFile;    // the shared pack the Install menu offers
    std::string offerName;    // its pack's name, once an install told it
    bool offerExists = false; // a pack of that name is there: replace it, or play that one
    std::string downloadFolder;
    std::vector<std::string> downloads;  // the .qpack files found there
    enum class Typing { PackName, Field, LevelName };
    Typing typing = Typing::PackName;
    PackText field = PackText::Title;
    std::string typed;  // the text being typed
    int level = -1;     // the listed level the PackLevel menu acts on
    std::vector<std::string> trash;
};

struct MenuState {
    // Which menus show, and which Back returns to, is the record's stack of
    // screens (game/run_screens.h); what they show is kept here.
    MenuList lists[kMenuScreenCount];  // each menu's rows and selection
    // The keys menu: waiting for the key of `waitingFor`, and what the last change did.
    bool waiting = false;
    Action waitingFor = Action::Up;
    bool keyWasHeld[sf::Keyboard::KeyCount] = {};
    bool padWasHeld[kPadButtonCount] = {};  // a pad button pressed binds it to the pad column
    // "Defaults" was chosen once: chosen again it puts every key back; Back
    // or the mark moved away keeps the keys.
    bool askingDefaults = false;
    std::string notice;
    // The packs screen, looked over as it opens.
    std::vector<PackEntry> packs;
    std::vector<sf::Texture> previews;
    int pack = -1;  // the entry of `packs` the Pack menu shows
    SaveQuestion question;
    PackManageState manage;
};

// Where each menu's rows stand (menus*.cpp): laid out as the menu opens,
// so that the frame that opens it draws it in place, and again by its frame.
void layOutAskMenu(MenuList& list);
void layOutOptionsMenu(MenuList& list);
void layOutKeysMenu(MenuList& list);
void layOutPacksMenu(MenuList& list);
void layOutPackMenu(MenuList& list);
void layOutDownloadsMenu(MenuList& list);
void layOutInstallMenu(MenuList& list);
void layOutPackLevelMenu(MenuList& list);
void layOutTrashMenu(MenuList& list);
// The one for `screen` (none for a menu without rows).
void layOutMenu(MenuScreen screen, MenuList& list);

// What the record that replaces this one begins with (see replaceGame).
struct RunRequest {
    enum Begin { AtTitle, NewRun, Continue };
    bool pending = false;
    LevelSource source;
    std::string packName;  // empty for the game's own levels
    Begin begin = AtTitle;
};

// Where a pack's run is kept: runs/NAME.ini beside run.ini; run.ini itself
// for the game's own levels (an empty name). Empty when there is no home.
std::string savedRunPath(const std::string& packName);

// The title's line of menu keys: "O options  L packs  C continue at level 3",
// made shorter until it fits the picture's 40 half-scale columns. A key
// name left empty leaves its part out; `level` 0 offers no run.
std::string titleKeysLine(const std::string& optionsKey, const std::string& packsKey, const std::string& continueKey,
                          int level);

// The options' window-scale value: "2x", "3x largest" at the largest scale
// that fits the screen, "fullscreen".
std::string windowScaleText(const WindowLayout& layout, int largest);

// The packs screen's rows: each pack's name, its levels, and its records
// or why it cannot be played; "Back" last.
std::vector<MenuRow> packRows(const std::vector<PackEntry>& packs);

// The rows the packs screen gains before Back (New pack, Install), and those
// of a pack of the player's own before its Back (its texts, its trash,
// export, its folder): menus_pack_manage.cpp.
inline constexpr int kPacksManageRows = 2;
inline constexpr int kPackManageRows = 7;
std::vector<MenuRow> packsManageRows();
std::vector<MenuRow> packManageRows(const PackEntry& pack);
